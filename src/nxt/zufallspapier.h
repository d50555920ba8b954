// Random paper: a printed floor of coloured boxes for the NXT robot. A field of cells in one of
// four tilings for a DIN paper size, generated at random from a palette or in grey levels, kept in
// a ".lego.txt" text file, and drawn into the preview or onto a printer page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/zufall.h"

class QPainter;

namespace lumor {

// The numbers are those the field keeps.
enum class FieldShape : std::uint8_t { Octagons = 0, Rectangles = 1, Triangles = 2, Hexagons = 3 };

// "Rechtecke", "Achtecke", "Sechsecke", "Dreiecke".
std::string shapeWord(FieldShape shape);
std::optional<FieldShape> shapeOfWord(std::string_view word);
// Colours per cell: 1 for octagons and rectangles, 2 for hexagons, 4 for triangles.
int coloursPerCell(FieldShape shape);

struct PaperFormat {
    const char* name;  // "DINA4" ... "DINA0"
    double widthCm;
    double heightCm;
};
std::optional<PaperFormat> paperFormat(std::string_view name);
const std::vector<PaperFormat>& paperFormats();

// A colour is red + 256 × green + 65536 × blue.
using FieldColour = std::uint32_t;

// The colours of features 1 to m (index 0 is feature 1); features above 16 draw random colours.
std::vector<FieldColour> featurePalette(int m, Random& random);

// Cell size in page pixels for box width b and height c in centimetres at px, py pixels per
// centimetre; only rectangles use the height.
struct CellSize {
    int width = 0;
    int height = 0;
};
CellSize cellSizeOf(FieldShape shape, double b, double c, double px, double py);

// A generated field may be larger than any sheet needs: beyond this many colours it is refused.
inline constexpr std::int64_t kMaxFieldColours = 4'000'000;

struct RandomField {
    std::string name;  // relative to the folder "zufallspapier"
    FieldShape shape = FieldShape::Rectangles;
    std::string paper = "DINA4";
    double boxWidthCm = 1.2;
    double boxHeightCm = 1.6;
    int rows = 0;
    int columns = 0;
    int features = 0;                  // m when it was generated
    std::vector<FieldColour> colours;  // row by row, column by column, colour by colour

    FieldColour colour(int row, int column, int k) const;  // all from 0
};

struct FieldRequest {
    FieldShape shape = FieldShape::Rectangles;
    std::string paper = "DINA4";
    double boxWidthCm = 1.2;
    double boxHeightCm = 1.6;
    bool grey = false;
    int features = 30;
    int pageWidthPx = 0;  // the printer page
    int pageHeightPx = 0;
};

// The grey value of level k of m: round(k × 255 / (m - 1)); m = 5 has the levels 0, 85, 135,
// 185, 255; with a single level it is black, as feature 1 of the palette.
int greyLevel(int k, int m);

// A new field, or a message why none can be made (unknown paper, boxes too small for the page,
// too many cells).
struct FieldResult {
    std::optional<RandomField> field;
    std::string message;
};
FieldResult generateField(const FieldRequest& request, Random& random);

std::string fieldFileBytes(const RandomField& field);

enum class FieldLoad { Loaded, FeaturesDiffer, Broken };
// Reads a field file over the current field: an unknown shape word keeps the current shape; a
// feature count other than the model's, or a broken file, changes nothing.
FieldLoad readFieldFile(std::string_view bytes, int modelFeatures, RandomField& field);

// Drawing. The preview puts the rows along the horizontal axis and the columns up from the
// bottom edge; the printed page puts the rows down the page and the columns across, centred.
void paintPreview(QPainter& painter, const RandomField& field, int width, int height);
bool paintFieldPage(QPainter& painter, const RandomField& field, int pageWidth, int pageHeight);
void paintCalibrationStripes(QPainter& painter, const std::vector<FieldColour>& palette,
                             int pageWidth, int pageHeight);
// A 4 × 4 block of two-centimetre squares in palette colours 1 to 16 (the palette must hold 16).
void paintCalibrationSquares(QPainter& painter, const std::vector<FieldColour>& palette,
                             int pageWidth, int pageHeight);

}  // namespace lumor
