#pragma once
// Named assets in scene fields: "clip:click", "sprite:lock", "template:TimeBomb", "texture:promo",
// "animation:Intro", "mesh:Car".
#include <string>
#include <string_view>

namespace engine {

/// An asset by name; the kind comes from the field's type.
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

struct ClipAsset : AssetRef {
    static constexpr std::string_view kKind = "clip";
};
struct SpriteAsset : AssetRef {
    static constexpr std::string_view kKind = "sprite";
};
struct TextureAsset : AssetRef {
    static constexpr std::string_view kKind = "texture";
};
struct TemplateAsset : AssetRef {
    static constexpr std::string_view kKind = "template";
};
/// A named mesh that a module makes (see MeshLibrary).
struct MeshAsset : AssetRef {
    static constexpr std::string_view kKind = "mesh";
};
/// A keyframed clip in animations/NAME.json (see Animation).
struct AnimationAsset : AssetRef {
    static constexpr std::string_view kKind = "animation";
};

}  // namespace engine
