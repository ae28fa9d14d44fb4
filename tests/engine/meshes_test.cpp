// Named meshes: the builder's shapes (closed, their normals outward, concave faces covered once),
// the library's checks on what a recipe makes, and that a world without a renderer never makes one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/mesh_library.h"
#include "support/test_world.h"

namespace {

using engine::MeshBuilder;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

// Twice the area of each triangle, summed, and the centroid of the vertices.
float area(const MeshData& m) {
    // The length of the cross product is twice a triangle's area, hence the half below. Lengths
    // have no sign, so the winding does not matter and a patch covered twice counts twice.
    float sum = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        sum += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    return sum;
}

// Each triangle's stored normal points away from `inside`, and agrees with the triangle's own
// orientation up to its sign: the shading lights a face from the side it is seen from.
void expectOutward(const MeshData& m, Vec3 inside, const std::string& what) {
    // Without triangles the loop would check nothing and pass. The assertion leaves this helper
    // only; the calling test goes on.
    ASSERT_FALSE(m.indices.empty()) << what;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        const Vec3 mid = (a + b + c) / 3.0f;
        // The first corner's normal stands for the whole triangle.
        const Vec3 n = m.normals[m.indices[t]];
        // This works for shapes whose whole surface faces away from one inner point, so callers
        // pass a point near the middle.
        EXPECT_GT(glm::dot(n, mid - inside), 0.0f) << what << ": triangle " << t / 3 << " faces inward";
        const Vec3 face = glm::cross(b - a, c - a);
        // A triangle squeezed to a line or a point has no orientation, and normalizing its zero
        // cross product would divide by zero.
        if (glm::length(face) > 1e-8f) {
            // 0.5 is the cosine of 60 degrees, which leaves room for smoothed normals on round
            // shapes. The absolute value accepts either winding.
            EXPECT_GT(std::abs(glm::dot(glm::normalize(face), n)), 0.5f) << what << ": triangle " << t / 3;
        }
    }
}

TEST(MeshBuilder, SolidsAreClosedWithTheirNormalsOutward) {
    MeshBuilder b;
    b.box(Vec3(0), Vec3(2, 1, 3));
    MeshData box = b.take();
    // Six faces of two triangles each.
    EXPECT_EQ(box.triangles(), 12u);
    // The second argument of box is its full size: 2 * (2 + 6 + 3) = 22. Half sizes would give
    // four times that.
    EXPECT_NEAR(area(box), 2 * (2 * 1 + 2 * 3 + 1 * 3), 1e-4f);
    expectOutward(box, Vec3(0), "box");

    // The same builder is used again after each take(), and the first argument, the box's centre,
    // serves as the inner point.
    b.bevelBox(Vec3(1, 2, 3), Vec3(2, 2, 2), 0.2f);
    expectOutward(b.take(), Vec3(1, 2, 3), "bevelled box");
    b.ellipsoid(Vec3(0, 1, 0), Vec3(1, 2, 1), 10, 6);
    expectOutward(b.take(), Vec3(0, 1, 0), "ellipsoid");
    b.cylinder(Vec3(0, 0, 0), Vec3(2, 0, 0), 0.5f, 8);
    // The axis runs from x = 0 to x = 2, so its midpoint lies inside.
    expectOutward(b.take(), Vec3(1, 0, 0), "cylinder along x");
    const engine::LoftSection rings[] = {{0.0f, engine::chamferedRect(1, -1, 1, 0.3f)},
                                         {1.0f, engine::chamferedRect(0.6f, -0.5f, 0.8f, 0.2f)}};
    b.loft(rings, true, true);
    expectOutward(b.take(), Vec3(0, 0.5f, 0.1f), "loft");
}

TEST(MeshBuilder, AConcavePolygonIsCoveredOnce) {
    // An L of three unit squares, and a profile with a notch extruded 2 m.
    const Vec3 l[] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
    MeshBuilder b;
    b.polygon(l);
    // The outline turns inward at (1, 0, 1). Filling that corner as if the shape were convex would
    // give 3.5, and overlapping triangles would also push the sum above 3.
    EXPECT_NEAR(area(b.take()), 3.0f, 1e-5f);
    // A 3 by 2 rectangle less a notch of 1 by 1, which leaves the 5 m² of each cap. With the sides
    // the total is 10 + 24 = 34.
    const Vec2 notch[] = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // take() has to have emptied the builder, or the L's area of 3 would be added to this one.
    b.extrudeX(notch, 0, 2);
    // Two caps of 5 m² and the sides round a perimeter of 12 m.
    EXPECT_NEAR(area(b.take()), 2 * 5 + 12 * 2, 1e-4f);
}

TEST(MeshBuilder, StretchedPointsKeepTheirOffsetsInMetres) {
    MeshBuilder b;
    // Each corner pairs a position in the unit box with an offset in metres. Both corners have y =
    // 0.5 in the box and differ in offset, 0 and 0.6, so the height of the band lies wholly in the
    // offsets.
    b.stretchBox({Vec3(-0.5f, 0.5f, -0.5f), Vec3(0, 0, 0)}, {Vec3(0.5f, 0.5f, 0.5f), Vec3(0, 0.6f, 0.1f)});
    const MeshData m = b.take();
    // Asserted before the loop, which uses one index for both arrays.
    ASSERT_EQ(m.offsets.size(), m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_FLOAT_EQ(m.positions[i].y, 0.5f);  // every corner at the top of the unit box...
        EXPECT_TRUE(m.offsets[i].y == 0.0f || m.offsets[i].y == 0.6f);  // ...the band 0.6 m above it
    }
}

TEST(MeshBuilder, FacesTakeThePaintTheyWereAddedWith) {
    MeshBuilder b;
    // A paint holds for the faces added after it until the next paint call; faces already added
    // keep theirs.
    b.paint(engine::Paint::of(Vec3(1, 0, 0), engine::SurfaceMaterial::Lamp)).box(Vec3(0), Vec3(1));
    b.paint(engine::Paint::renderer(0.5f)).box(Vec3(2, 0, 0), Vec3(1));
    b.paint(engine::Paint::tinted(0.8f, engine::SurfaceMaterial::Glass)).box(Vec3(4, 0, 0), Vec3(1));
    const MeshData m = b.take();
    ASSERT_EQ(m.paints.size(), m.positions.size());
    // The fourth number says how the colour is used. Zero or more is a material with the paint's
    // own colour, -1 leaves both to the renderer, and -2 - material tints the renderer's colour
    // under a fixed material.
    EXPECT_EQ(m.paints.front(), engine::Vec4(1, 0, 0, static_cast<float>(engine::SurfaceMaterial::Lamp)));
    // A box has 6 faces of 4 vertices, so vertex 24 is the first of the second box.
    EXPECT_EQ(m.paints[24], engine::Vec4(0.5f, 0.5f, 0.5f, -1));
    EXPECT_EQ(m.paints.back(),
              engine::Vec4(0.8f, 0.8f, 0.8f, -2.0f - static_cast<float>(engine::SurfaceMaterial::Glass)));
}

// The smallest mesh that passes the checks. Offsets and paints are left empty, which is allowed.
MeshData triangle() {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.indices = {0, 1, 2};
    return m;
}

// One way to break the valid triangle and the exact message expected. The field what also becomes
// the test's name.
struct BadMesh {
    const char* what;
    void (*spoil)(MeshData&);
    const char* error;
};

// A row should break one rule and keep the others, so that the message can come from one check
// alone. The last row, for example, fills its extra indices with 0, a vertex that exists, and
// keeps their count a multiple of three.
const BadMesh kBadMeshes[] = {
    {"Empty", [](MeshData& m) { m = MeshData{}; }, "mesh:Bad: it has no triangles"},
    {"IndexPastTheVertices", [](MeshData& m) { m.indices[2] = 3; }, "mesh:Bad: index 2 names vertex 3 of 3"},
    {"HalfATriangle", [](MeshData& m) { m.indices.push_back(0); },
     "mesh:Bad: its index count is not a whole number of triangles"},
    {"NormalsMissing", [](MeshData& m) { m.normals.pop_back(); },
     "mesh:Bad: it has a normal for 2 of its 3 vertices"},
    {"OffsetsMissing",
     [](MeshData& m) {
         // Offsets may be absent or given for each vertex; one for three vertices is neither. The
         // same goes for the paints in the next row.
         m.offsets = {{0, 0, 0}};
     },
     "mesh:Bad: it has an offset for 1 of its 3 vertices"},
    {"PaintsMissing",
     [](MeshData& m) {
         m.paints = {{1, 1, 1, -1}};
     },
     "mesh:Bad: it has a paint for 1 of its 3 vertices"},
    {"NotANumber", [](MeshData& m) { m.positions[1].x = std::nanf(""); },
     "mesh:Bad: vertex 1 holds a number that is not finite"},
    {"InfiniteOffset",
     [](MeshData& m) {
         // There are three offsets for three vertices, so the count is right and the infinite
         // value is what gets refused.
         m.offsets = {{0, 0, 0}, {0, 0, 0}, {0, INFINITY, 0}};
     },
     "mesh:Bad: vertex 2 holds a number that is not finite"},
    {"UnknownMaterial",
     [](MeshData& m) {
         m.paints = {{1, 1, 1, -1}, {1, 1, 1, 99}, {1, 1, 1, -1}};
     },
     "mesh:Bad: vertex 1 names material 99, which the renderer does not have"},
    {"UnknownMaterialOnTheRenderersColour",
     [](MeshData& m) {
         // Read by the tinted form, -40 is -2 - 38, so the message names material 38 and not the
         // stored number.
         m.paints = {{1, 1, 1, -1}, {1, 1, 1, -1}, {1, 1, 1, -40}};
     },
     "mesh:Bad: vertex 2 names material 38, which the renderer does not have"},
    {"TooManyVertices",
     [](MeshData& m) {
         // Both arrays grow together, so the normal count still matches and the limit is what is
         // broken. It is one past: 65536 vertices are allowed.
         m.positions.resize(engine::kMaxMeshVertices + 1);
         m.normals.resize(engine::kMaxMeshVertices + 1);
     },
     "mesh:Bad: 65537 vertices, more than 65536"},
    {"TooManyTriangles", [](MeshData& m) { m.indices.resize(3 * (engine::kMaxMeshTriangles + 1), 0); },
     "mesh:Bad: 32769 triangles, more than 32768"},
};

class BadMeshes : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshes, AreRefusedWithTheMeshesNameAndWhatIsWrong) {
    // A fresh triangle for each row, so one row's damage cannot reach another.
    MeshData m = triangle();
    GetParam().spoil(m);
    const auto checked = engine::checkedMesh("Bad", std::move(m));
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Table, BadMeshes, ::testing::ValuesIn(kBadMeshes),
                         [](const ::testing::TestParamInfo<BadMesh>& info) {
                             // Test names may hold letters, digits and underscores, so the rows
                             // are named without spaces, and no two alike.
                             return std::string(info.param.what);
                         });

TEST(MeshLibrary, ScenesNameItsMeshesAndOnlyThose) {
    testing_support::TestWorld w;
    EXPECT_TRUE(w.loadScene(R"({"objects": [{"name": "Car", "components": [
        {"type": "MeshRenderer", "model": "mesh:Car", "material": "Gloss"}]}]})"));
    EXPECT_FALSE(w.loadScene(R"({"objects": [{"name": "X", "components": [
        {"type": "MeshRenderer", "model": "mesh:NoSuchMesh"}]}]})",
                             "bad.json"));
    // The message gives the scene's file name, passed as the second argument, and then the path of
    // the faulty field within the JSON.
    EXPECT_TRUE(w.logged("scene: bad.json: /objects/0/components/0/model: missing asset 'mesh:NoSuchMesh'"));
    // A sprite's file is not a mesh, nor is a name that climbs out of the content folder.
    EXPECT_FALSE(w.loadScene(R"({"objects": [{"name": "X", "components": [
        {"type": "MeshRenderer", "model": "mesh:lock"}]}]})"));
    EXPECT_FALSE(w.loadScene(R"({"objects": [{"name": "X", "components": [
        {"type": "MeshRenderer", "model": "mesh:../sprites/lock"}]}]})"));
}

TEST(MeshLibrary, AWorldThatDrawsNothingMakesNoMesh) {
    // A bare world with default options and a library of its own, so that the recipe can count how
    // often it runs.
    engine::World world(app::gameRegistry(), engine::WorldOptions{});
    int made = 0;
    // The world takes ownership of the library; the returned pointer is good for as long as the
    // world lives.
    auto* library = world.addModule(
        std::make_unique<engine::MeshLibrary>(world, std::vector<engine::MeshRecipe>{{"Counted", [&made] {
                                                                                          ++made;
                                                                                          return triangle();
                                                                                      }}}));
    ASSERT_TRUE(world.loadSceneFromJson(engine::Json::parse(R"({"objects": [{"name": "A", "components": [
        {"type": "MeshRenderer", "model": "mesh:Counted"}]}]})"),
                                        "counted.json"));
    for (int i = 0; i < 30; ++i) world.runFrame(1.0f / 60.0f);
    // Loading accepted the name mesh:Counted and 30 frames ran without the recipe being called, so
    // the name is checked without making the mesh.
    EXPECT_EQ(made, 0);
    // A renderer asks, and gets the mesh checked.
    ASSERT_TRUE(library->make("Counted").ok());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(library->make("Nope").error(), "mesh:Nope: no such mesh");
}

}  // namespace
