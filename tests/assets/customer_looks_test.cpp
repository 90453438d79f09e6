// The customers' atlas pages as a player sees them in the hall: the four looks tell apart at a
// glance (each her own hair silhouette, hair and dress colours), and each look's six expressions
// are six different faces.
#include <gtest/gtest.h>

#include <sstream>

#include "assets/colour_vision.h"
#include "assets/read_files.h"
#include "platform/skeleton/atlas.h"

namespace {

using namespace assets_test;

const std::string kPack = GLIMMORA_BUILD_DIR "assets/";
constexpr int kLooks = 4;
const char* const kFaces[] = {"face_calm",    "face_smile",   "face_beam",
                              "face_worried", "face_anxious", "face_sad"};
// Over the hall's warm floor.
constexpr std::array<float, 3> kFloor{0.93f, 0.82f, 0.73f};
// Two looks' hair shares at most this part of its area (intersection over union).
constexpr float kMostSharedHair = 0.8f;
// CIELAB differences: about 2.3 is just noticeable; these are what a child sees across a room.
constexpr float kOtherColour = 20.f;
// Two expressions differ in at least this many pixels (by more than kClearly) of the 60 x 44
// face: the mouth alone is about 80.
constexpr int kOtherFacePixels = 40;
constexpr float kClearly = 10.f;
// The faces lie over her skin.
constexpr std::array<float, 3> kSkin{0.97f, 0.82f, 0.72f};

// The region of a look's page, cut out of the page.
Picture region(int look, const std::string& name, const std::array<float, 3>& background = kFloor) {
    const std::string n = std::to_string(look);
    std::string error;
    const auto atlas = eng::Atlas::parse(readFile(kPack + "Standing_girl_" + n + ".atlas"), error);
    const eng::AtlasRegion* r = atlas ? atlas->findRegion(name) : nullptr;
    const Picture page = loadPicture(kPack + "Girl_" + n + ".png", background);
    Picture out;
    if (!r || page.width == 0) {
        ADD_FAILURE() << "look " << look << ": no region " << name << " " << error;
        return out;
    }
    const eng::Rect box = r->footprint();
    out.width = int(box.size.width);
    out.height = int(box.size.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const size_t i =
                size_t(int(box.origin.y) + y) * size_t(page.width) + size_t(int(box.origin.x) + x);
            out.rgb.push_back(page.rgb[i]);
            out.alpha.push_back(page.alpha[i]);
        }
    }
    return out;
}

int pixelsApart(const Picture& x, const Picture& y) {
    const std::vector<Lab> a = seen(x, Vision::Normal), b = seen(y, Vision::Normal);
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += deltaE(a[i], b[i]) > kClearly;
    return n;
}

TEST(CustomerLooks, EveryTwoLooksDifferInHairShapeAndColoursAtAGlance) {
    for (int a = 1; a <= kLooks; ++a) {
        for (int b = a + 1; b <= kLooks; ++b) {
            std::ostringstream pair;
            pair << "looks " << a << " and " << b;
            const Picture hairA = region(a, "hair_back"), hairB = region(b, "hair_back");
            EXPECT_LE(shapeOverlap(hairA, hairB), kMostSharedHair) << pair.str() << ": hair";
            EXPECT_GE(meanColourDifference(hairA, hairB, Vision::Normal), kOtherColour)
                << pair.str() << ": hair colour";
            EXPECT_GE(meanColourDifference(region(a, "torso_front"), region(b, "torso_front"),
                                           Vision::Normal),
                      kOtherColour)
                << pair.str() << ": dress colour";
        }
    }
}

TEST(CustomerLooks, EachExpressionIsAFaceOfItsOwn) {
    for (int look = 1; look <= kLooks; ++look) {
        std::vector<Picture> faces;
        for (const char* f : kFaces) faces.push_back(region(look, f, kSkin));
        for (size_t i = 0; i < faces.size(); ++i) {
            for (size_t j = i + 1; j < faces.size(); ++j) {
                EXPECT_GE(pixelsApart(faces[i], faces[j]), kOtherFacePixels)
                    << "look " << look << ": " << kFaces[i] << " and " << kFaces[j];
            }
        }
    }
}

}  // namespace
