/*
 * Holds the GLSL 3.30 sources of three programs as strings: the instanced meshes, the sun's depth
 * pass and the sky. The depth pass has to run before the meshes, with the same light matrix,
 * because the mesh fragment shader compares each point with the map it leaves. The mesh vertex
 * stage passes on positions in metres, the object's size and its dice, from which the fragment
 * stage draws the material's pattern, then adds sun, ambient light, shine and fog. Defining PLAIN
 * cuts the costly parts of the mesh and sky fragment shaders; the define must follow the #version
 * line, which GLSL wants first.
 */
#include "platform/window/gl_scene_shaders.h"

namespace engine::shaders {

// A vertex's offset is in metres: divided by the object's scale before the model matrix, it comes out
// in metres again, so a stretched building keeps its ledges and doors their size.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iMaterial;
layout(location = 11) in vec3 aOffset;
layout(location = 12) in vec4 aPaint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vObject;
out vec3 vFaceNormal;
out vec4 vShadow;
out vec3 vColor;
flat out vec3 vSize;
flat out float vAlpha;
flat out vec4 vVariant;
flat out int vMaterial;
void main() {
    vSize = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vec4 world = iModel * vec4(aPosition + aOffset / max(vSize, vec3(1e-6)), 1.0);
    vWorld = world.xyz;
    vNormal = iNormal * aNormal;
    // Patterns are laid out in metres along the object's own axes, so a stretched box keeps square slabs.
    vObject = aPosition * vSize + aOffset;
    vFaceNormal = aNormal;
    // A paint of its own (w from 0: its material), or the renderer's colour times the paint's in the
    // renderer's material (w -1) or in material -2 - w.
    bool own = aPaint.w >= 0.0;
    vColor = own ? aPaint.rgb : iColor.rgb * aPaint.rgb;
    vAlpha = iColor.a;
    float material = own ? aPaint.w : (aPaint.w > -1.5 ? iMaterial : -2.0 - aPaint.w);
    vMaterial = int(material + 0.5);
    // Each object's own dice for its facade, from where it stands: the same building looks the same.
    vec2 o = floor(iModel[3].xz);
    vVariant = fract(sin(vec4(dot(o, vec2(12.9898, 78.233)), dot(o, vec2(39.346, 11.135)),
                              dot(o, vec2(73.156, 52.235)), dot(o, vec2(27.617, 91.173)))) * 43758.5453);
    // Looked up a little off the surface, so a face does not shadow itself.
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vShadow = uLightViewProj * vec4(world.xyz + n * uShadowTexel * 1.5, 1.0);
    gl_Position = uViewProj * world;
}
)";

// The shadow map's pass: depth only, as the sun sees the instances.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
layout(location = 11) in vec3 aOffset;
uniform mat4 uViewProj;
void main() {
    vec3 size = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    gl_Position = uViewProj * iModel * vec4(aPosition + aOffset / max(size, vec3(1e-6)), 1.0);
}
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Materials draw their detail from the object's position and size: no texture files, no extra draws.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec3 vObject;
in vec3 vFaceNormal;
in vec4 vShadow;
in vec3 vColor;
flat in vec3 vSize;
flat in float vAlpha;
flat in vec4 vVariant;
flat in int vMaterial;
uniform float uTime;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

// The plain look (low quality) keeps each material's colour and structure (lane dashes, window rows,
// panes, bricks' windows) without the noise, the swell or the shadow taps, which a software renderer
// pays for at every pixel.
#ifdef PLAIN
float hash(vec2 p) { return 0.5; }
float noise(vec2 p) { return 0.5; }
#else
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
#endif
float band(float x, float lo, float hi) { return step(lo, x) * step(x, hi); }

// How much sun reaches the point: four filtered taps of the shadow map for a soft edge, fading out
// towards the border of the area the map covers.
float sunlight() {
#ifdef PLAIN
    return 1.0;
#else
    if (uShadows == 0) return 1.0;
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    vec2 edge = min(s.xy, 1.0 - s.xy);
    if (min(edge.x, edge.y) <= 0.0 || s.z >= 1.0) return 1.0;
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(s.xy + vec2(-0.9, -0.9) * texel, s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.9, -0.9) * texel, s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(-0.9, 0.9) * texel, s.z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.9, 0.9) * texel, s.z));
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, sum * 0.25, fade);
#endif
}

// A wall's point as (along the wall, height above the object's foot) in metres.
vec2 wallPoint() {
    float h = abs(vFaceNormal.x) > 0.5 ? vObject.z : vObject.x;
    return vec2(h, vObject.y + 0.5 * vSize.y);
}

// Windows in rows `storey` apart from `from` metres up to `top` below the roof, in bays `bay` wide; a
// window fills `share` of its bay and `tall` of its storey. Returns 1 in a pane, 0.5 on its frame.
float windows(vec2 p, float bay, float storey, vec2 share, float from, float top) {
    if (p.y < from || p.y > vSize.y - top) return 0.0;
    float fx = fract(p.x / bay + 0.5), fy = fract((p.y - from) / storey);
    float inPane = band(fx, 0.5 - 0.5 * share.x, 0.5 + 0.5 * share.x) * band(fy, 0.18, 0.18 + share.y);
    float inFrame = band(fx, 0.46 - 0.5 * share.x, 0.54 + 0.5 * share.x) * band(fy, 0.14, 0.22 + share.y);
    return inPane > 0.5 ? 1.0 : inFrame * 0.5;
}

// A pane's glass: dark, sometimes lit from inside, with the sky in it.
vec3 pane(vec2 cell, inout float shine) {
    float lit = step(0.84, hash(cell + floor(vWorld.xz * 0.01)));
    shine = 0.5;
    return mix(vec3(0.16, 0.22, 0.32), vec3(0.95, 0.85, 0.55), lit * 0.7);
}

// A front of windows with its storeys' ledges and, on some buildings, shop windows under a coloured
// fascia on the ground floor; the building's dice choose the bays, the windows' shape and the shops.
vec3 facade(vec3 albedo, float bay, float storey, vec2 share, inout float shine) {
    vec2 p = wallPoint();
    bool shops = vVariant.w > 0.55 && vSize.y > 5.0;
    float from = shops ? 3.6 : 2.0;
    if (shops && p.y < 3.6) {
        if (p.y > 2.9) return mix(vec3(0.7, 0.15, 0.1), vec3(0.1, 0.35, 0.6), step(0.78, vVariant.w));
        float fx = fract(p.x / 4.0 + 0.5);
        if (p.y > 0.4 && band(fx, 0.1, 0.9) > 0.5) return pane(floor(vec2(p.x / 4.0, 0.0)), shine) * 0.8;
        return albedo * 0.8;
    }
    float w = windows(p, bay, storey, share, from, 0.8);
    if (w > 0.75) return pane(floor(vec2(p.x / bay + 0.5, (p.y - from) / storey)), shine);
    if (w > 0.25) return mix(albedo, vec3(0.92, 0.9, 0.86), 0.6);
    // A ledge along each storey's floor.
    if (p.y > from && fract((p.y - from) / storey) > 0.96) return albedo * 0.78;
    return albedo * (0.92 + 0.08 * noise(p * 3.0));
}

void main() {
    vec3 n = normalize(vNormal);
    // A face seen from behind (a thin plane from below) is lit as the side that faces the eye.
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    vec3 albedo = vColor;
    float shine = 0.0, gloss = 0.0;
    bool top = abs(vFaceNormal.y) > 0.5;
    // The long horizontal axis of the object, and the distance across it from its middle line.
    float along = vSize.x > vSize.z ? vObject.x : vObject.z;
    float across = vSize.x > vSize.z ? vObject.z : vObject.x;
    float halfWidth = 0.5 * min(vSize.x, vSize.z);
    if (vMaterial == 1) {  // asphalt: grain, worn patches and white edge lines
        albedo *= 0.85 + 0.25 * noise(vWorld.xz * 9.0) + 0.12 * noise(vWorld.xz * 0.4);
        if (top && halfWidth > 1.5 && abs(abs(across) - (halfWidth - 0.35)) < 0.12) albedo = vec3(0.86, 0.86, 0.8);
    } else if (vMaterial == 2) {  // lane marking: dashes 3 m long every 6 m
        if (fract(along / 6.0) > 0.5) discard;
    } else if (vMaterial == 3) {  // grass: patches of lighter and darker blades
        float v = noise(vWorld.xz * 0.25) * 0.6 + noise(vWorld.xz * 2.3) * 0.3 + noise(vWorld.xz * 17.0) * 0.25;
        albedo *= 0.7 + 0.55 * v;
        albedo.g *= 1.0 + 0.1 * noise(vWorld.xz * 0.07);
    } else if (vMaterial == 4) {  // sand: wind ripples and grain
        float ripple = 0.5 + 0.5 * sin(vWorld.x * 2.1 + noise(vWorld.xz * 0.5) * 6.0);
        albedo *= 0.88 + 0.1 * ripple + 0.12 * noise(vWorld.xz * 23.0);
    } else if (vMaterial == 5) {  // water: moving swell and glints of the sun
#ifndef PLAIN
        float w = sin(vWorld.x * 0.7 + uTime * 1.3) + sin(vWorld.z * 0.9 - uTime * 1.1) +
                  0.5 * sin((vWorld.x + vWorld.z) * 2.3 + uTime * 2.7);
        albedo *= 0.85 + 0.08 * w + 0.1 * noise(vWorld.xz * 0.6 + uTime * 0.15);
        n = normalize(n + vec3(0.08 * cos(vWorld.x * 0.7 + uTime * 1.3), 0.0, 0.08 * cos(vWorld.z * 0.9 - uTime * 1.1)));
#endif
        shine = 0.9;
    } else if (vMaterial == 6) {  // building: rows of windows on the walls, ledges, shops, a darker roof
        if (!top) {
            albedo = facade(albedo, 2.6 + 1.4 * vVariant.x, 3.0 + 0.5 * vVariant.y,
                            vec2(0.42 + 0.3 * vVariant.z, 0.5 + 0.22 * vVariant.y), shine);
        } else {
            albedo *= 0.62;
        }
    } else if (vMaterial == 7) {  // pavement and kerbs: slabs of 1.5 m with joints
        vec2 slab = fract(vWorld.xz / 1.5);
        float joint = 1.0 - 0.25 * (1.0 - band(slab.x, 0.04, 0.96) * band(slab.y, 0.04, 0.96));
        albedo *= joint * (0.92 + 0.1 * hash(floor(vWorld.xz / 1.5)));
    } else if (vMaterial == 8) {  // glass: dark, with the sky's sheen
        albedo = mix(albedo, vec3(0.5, 0.65, 0.8), 0.35);
        shine = 0.8;
        gloss = 0.5;
    } else if (vMaterial == 10) {  // glossy paintwork: the sun's glint and the sky at grazing angles
        shine = 0.7;
        gloss = 0.35;
    } else if (vMaterial == 11) {  // brick: courses of bricks round tall windows in narrow bays
        if (!top) {
            vec2 p = wallPoint();
#ifndef PLAIN
            float course = floor(p.y / 0.3);
            float brick = fract(p.x / 0.9 + 0.5 * mod(course, 2.0));
            float mortar = max(band(fract(p.y / 0.3), 0.0, 0.12), band(brick, 0.0, 0.05));
            albedo *= (0.9 + 0.18 * hash(vec2(floor(p.x / 0.9 + 0.5 * mod(course, 2.0)), course))) * (1.0 - 0.22 * mortar);
#endif
            albedo = facade(albedo, 2.4 + 0.8 * vVariant.x, 3.2 + 0.4 * vVariant.y,
                            vec2(0.36 + 0.14 * vVariant.z, 0.6 + 0.12 * vVariant.y), shine);
        } else {
            albedo *= 0.6;
        }
    } else if (vMaterial == 12) {  // office: a curtain wall of glass panes between its floors' spandrels
        if (!top) {
            vec2 p = wallPoint();
            float storey = 3.4 + 0.5 * vVariant.y, bay = 1.5 + 0.5 * vVariant.x;
            float fy = fract(p.y / storey), fx = fract(p.x / bay);
            if (p.y > 0.3 && p.y < vSize.y - 0.6 && fy > 0.3 && fx > 0.06) {
                albedo = mix(vec3(0.18, 0.26, 0.34), vec3(0.46, 0.6, 0.72), 0.35 + 0.3 * vVariant.z);
                if (step(0.9, hash(floor(vec2(p.x / bay, p.y / storey)))) > 0.5) albedo = vec3(0.85, 0.8, 0.6);
                shine = 0.9;
                gloss = 0.4;
            } else {
                albedo *= 0.95;
            }
        } else {
            albedo *= 0.6;
        }
    } else if (vMaterial == 13) {  // roof tiles: courses rising up the slope
        float course = fract(vWorld.y * 3.2);
        albedo *= 0.8 + 0.2 * smoothstep(0.0, 0.3, course) + 0.1 * (noise(vWorld.xz * 5.0) - 0.5);
    } else if (vMaterial == 14) {  // leaves: clumps of lighter and darker green, darker underneath
        albedo *= (0.7 + 0.55 * noise(vWorld.xz * 2.2 + vWorld.y * 1.9)) * (0.78 + 0.22 * n.y);
    }
    float sun = sunlight();
    float diffuse = max(dot(n, -uLightDir), 0.0) * sun;
    float sky = 0.5 + 0.5 * n.y;
    // Light from the sky above and bounced off the ground below, so faces turned from the sun read.
    vec3 ambient = mix(vec3(0.36, 0.33, 0.3), vec3(0.55, 0.62, 0.75), sky) * 0.7;
    vec3 lit = albedo * (ambient + diffuse * uLightColor * 0.8);
    vec3 toEye = normalize(uEye - vWorld);
    if (shine > 0.0)
        lit += shine * sun * uLightColor * pow(max(dot(reflect(uLightDir, n), toEye), 0.0), 40.0);
    if (gloss > 0.0) {
        float grazing = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
        lit = mix(lit, vec3(0.62, 0.72, 0.86), gloss * grazing);
    }
    if (vMaterial == 9) lit = albedo;  // a lamp shines in its own colour, in sun or shade
    float d = length(vWorld - uEye) * uFogDensity;
    float fog = clamp(exp(-d * d), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, lit, fog), vAlpha);
}
)";

// The sky behind everything: one triangle over the screen.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The camera's background colour at the horizon, a deeper blue overhead, the sun's disc and glow, and
// clouds drifting on a layer high above (a tiling texture of soft noise), thinning to the horizon so
// that the fog's colour meets the sky there.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uTime;
uniform sampler2D uClouds;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 zenith = uHorizon * vec3(0.45, 0.55, 0.8) + vec3(0.0, 0.03, 0.12);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, zenith, pow(up, 0.55));
    float toSun = max(dot(dir, -uSunDir), 0.0);
    colour += uSunColor * (0.18 * pow(toSun, 8.0) + 0.5 * pow(toSun, 90.0));
    if (dir.y > 0.0) {
        vec2 uv = dir.xz / (dir.y + 0.08) * 0.22 + uTime * vec2(0.0035, 0.0012);
        float c = texture(uClouds, uv).r;
#ifndef PLAIN
        c = c * 0.7 + 0.3 * texture(uClouds, uv * 3.1 + vec2(0.37, 0.71)).r;
#endif
        float cover = smoothstep(0.5, 0.78, c) * smoothstep(0.02, 0.25, dir.y);
        vec3 cloud = mix(vec3(0.74, 0.77, 0.84), vec3(1.0, 0.99, 0.97), smoothstep(0.55, 0.95, c));
        cloud += uSunColor * 0.25 * pow(toSun, 6.0);
        colour = mix(colour, cloud, cover * 0.92);
    }
    colour = mix(colour, uHorizon * 0.92, clamp(-dir.y * 4.0, 0.0, 1.0));
    fragColor = vec4(colour, 1.0);
}
)";

}  // namespace engine::shaders
