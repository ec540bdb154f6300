// The ten result table classes, each with the columns of its measurement
// kind, and the factory that the controllers use.
#include <pixutil/frame.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "result_table.h"
#include "result_table_ids.h"

namespace result_table_kinds {

// The axis a column's unit comes from.
enum Unit { kUnitX, kUnitY, kUnitZ, kUnitXSquared, kDegree };

// One measured column. The name column is not listed, because AllocColumns sets it up for every
// table.
struct ColumnDefinition {
    UINT title;
    // Names only the source of the unit; the text is fetched from the image buffer when a table is
    // built.
    Unit unit;
};

// Describes one kind of table, so that a new kind needs an entry in kTables rather than column
// code of its own.
struct TableDefinition {
    BMPX_MEASURE_KIND kind;
    UINT title;
    const char* extension;
    bool checkUnits;  // X and Y units must agree
    // Seven places are just enough for the rectangle table; a kind with more columns needs a
    // larger array.
    ColumnDefinition columns[7];
    // Has to match the number of columns listed, since nothing derives it: a smaller count drops
    // columns, a larger one adds entries with title 0.
    int count;
};

// Distance and polygon files differ in extension, so that their default
// tolerance files do not overwrite each other.
const TableDefinition kTables[] = {
    {BMPX_MEASURE_POINT, IDS_MT_POINT_TABLE, "gmp", false, {{IDS_MT_X, kUnitX}, {IDS_MT_Y, kUnitY}}, 2},
    {BMPX_MEASURE_MIDPOINT, IDS_MT_MIDPOINT_TABLE, "gmm", false, {{IDS_MT_X, kUnitX}, {IDS_MT_Y, kUnitY}}, 2},
    {BMPX_MEASURE_CIRCLE,
     IDS_MT_CIRCLE_TABLE,
     "gmc",
     true,
     {{IDS_MT_CENTER_X, kUnitX},
      {IDS_MT_CENTER_Y, kUnitY},
      {IDS_MT_RADIUS, kUnitX},
      {IDS_MT_DIAMETER, kUnitX},
      {IDS_MT_PERIMETER, kUnitX},
      {IDS_MT_AREA, kUnitXSquared}},
     6},
    {BMPX_MEASURE_INTERSECTION,
     IDS_MT_INTERSECTION_TABLE,
     "gmi",
     true,
     {{IDS_MT_X, kUnitX}, {IDS_MT_Y, kUnitY}, {IDS_MT_ANGLE, kDegree}},
     3},
    {BMPX_MEASURE_RECTANGLE,
     IDS_MT_RECTANGLE_TABLE,
     "gmr",
     true,
     {{IDS_MT_CENTER_X, kUnitX},
      {IDS_MT_CENTER_Y, kUnitY},
      {IDS_MT_RECT_LENGTH, kUnitX},
      {IDS_MT_WIDTH, kUnitX},
      {IDS_MT_AREA, kUnitXSquared},
      {IDS_MT_PERIMETER, kUnitX},
      {IDS_MT_ORIENTATION, kDegree}},
     7},
    {BMPX_MEASURE_POLAR,
     IDS_MT_POLAR_TABLE,
     "gms",
     true,
     {{IDS_MT_LENGTH, kUnitX}, {IDS_MT_DIFFERENCE_X, kUnitX}, {IDS_MT_DIFFERENCE_Y, kUnitY}, {IDS_MT_ANGLE, kDegree}},
     4},
    {BMPX_MEASURE_ANGLE, IDS_MT_ANGLE_TABLE, "gma", true, {{IDS_MT_ANGLE, kDegree}}, 1},
    {BMPX_MEASURE_DISTANCE,
     IDS_MT_DISTANCE_TABLE,
     "gmd",
     true,
     {{IDS_MT_DISTANCE, kUnitX}, {IDS_MT_MIDPOINT_X, kUnitX}, {IDS_MT_MIDPOINT_Y, kUnitY}},
     3},
    {BMPX_MEASURE_POLYGON,
     IDS_MT_POLYGON_TABLE,
     "gmo",
     true,
     {{IDS_MT_LENGTH, kUnitX}, {IDS_MT_AREA, kUnitXSquared}},
     2},
    {BMPX_MEASURE_PROFILE,
     IDS_MT_PROFILE_TABLE,
     "gwl",
     true,
     {{IDS_MT_WIDTH, kUnitX}, {IDS_MT_Z_DISTANCE, kUnitZ}},
     2},
};

// Returns null for a kind without an entry. BMPX_MEASURE_PROFILE_FLANK is such a kind, which is
// why the functions below treat it as BMPX_MEASURE_PROFILE.
const TableDefinition* definitionOf(BMPX_MEASURE_KIND kind)
{
    auto it = std::find_if(std::begin(kTables), std::end(kTables),
                           [&](const TableDefinition& t) { return t.kind == kind; });
    return it == std::end(kTables) ? nullptr : &*it;
}

}  // namespace result_table_kinds

// Builds all columns of a kind from its entry in kTables. It is meant to run once per table, from
// the constructor, as AllocColumns replaces the column pointer without freeing an earlier block.
BOOL CMeasTableBase::InitKindColumns(BMPX_MEASURE_KIND kind)
{
    using namespace result_table_kinds;
    const TableDefinition* table = definitionOf(kind);
    if (table == nullptr) return FALSE;
    // The units are checked before anything is allocated, so a refused table stays without
    // columns. CheckUnits has already told the user by then.
    if (table->checkUnits && !CheckUnits(table->title)) return FALSE;
    // One more for the name column: the circle table has 6 measured columns and so 7 records.
    if (!AllocColumns(table->count + 1)) return FALSE;
    for (int i = 0; i < table->count; ++i) {
        char unit[sizeof(tagBMPX_SHEETCOLUMN::unit)] = "";
        switch (table->columns[i].unit) {
        case kUnitX: UnitX(unit); break;
        case kUnitY: UnitY(unit); break;
        case kUnitZ: UnitZ(unit); break;
        case kUnitXSquared:
            // Areas start from the X unit and are squared in place. This is sound because every
            // kind with an area requires equal X and Y units.
            UnitX(unit);
            Squared(unit);
            break;
        // The degree text is copied at once, as the buffer it comes from is shared with later
        // loads.
        case kDegree: std::snprintf(unit, sizeof unit, "%s", bmpxLoadString(IDS_MT_DEGREE)); break;
        }
        // Entry i goes to record i + 1, behind the name column.
        DefineColumn(i + 1, table->columns[i].title, unit);
    }
    return FinishColumns(kind, table->title, table->extension);
}

IMPLEMENT_DYNAMIC(CMeasTablePoint, CMeasTableBase)
CMeasTablePoint::CMeasTablePoint(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    // The columns are built here and not in the base constructor, since an override in this class
    // cannot be reached while the base part is being constructed. The result is dropped, so a
    // failure does not stop the construction. The other table classes follow the same pattern.
    CMeasTablePoint::InitColumns();
}

// Points keep X and Y in separate columns with their own units, so differing axis units are
// accepted.
BOOL CMeasTablePoint::InitColumns() { return InitKindColumns(BMPX_MEASURE_POINT); }

IMPLEMENT_DYNAMIC(CMeasTableMidpoint, CMeasTableBase)
CMeasTableMidpoint::CMeasTableMidpoint(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTableMidpoint::InitColumns();
}

BOOL CMeasTableMidpoint::InitColumns() { return InitKindColumns(BMPX_MEASURE_MIDPOINT); }

IMPLEMENT_DYNAMIC(CMeasTableCircle, CMeasTableBase)
CMeasTableCircle::CMeasTableCircle(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTableCircle::InitColumns();
}

// Radius, diameter and perimeter are given in the X unit alone, which is why differing axis units
// are refused.
BOOL CMeasTableCircle::InitColumns() { return InitKindColumns(BMPX_MEASURE_CIRCLE); }

IMPLEMENT_DYNAMIC(CMeasTableIntersection, CMeasTableBase)
CMeasTableIntersection::CMeasTableIntersection(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTableIntersection::InitColumns();
}

BOOL CMeasTableIntersection::InitColumns() { return InitKindColumns(BMPX_MEASURE_INTERSECTION); }

IMPLEMENT_DYNAMIC(CMeasTableRectangle, CMeasTableBase)
CMeasTableRectangle::CMeasTableRectangle(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTableRectangle::InitColumns();
}

BOOL CMeasTableRectangle::InitColumns() { return InitKindColumns(BMPX_MEASURE_RECTANGLE); }

IMPLEMENT_DYNAMIC(CMeasTablePolar, CMeasTableBase)
CMeasTablePolar::CMeasTablePolar(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTablePolar::InitColumns();
}

BOOL CMeasTablePolar::InitColumns() { return InitKindColumns(BMPX_MEASURE_POLAR); }

IMPLEMENT_DYNAMIC(CMeasTableAngle, CMeasTableBase)
CMeasTableAngle::CMeasTableAngle(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTableAngle::InitColumns();
}

// The only column is in degrees, yet the axis units must still agree: with different scales on X
// and Y an angle would have no clear value.
BOOL CMeasTableAngle::InitColumns() { return InitKindColumns(BMPX_MEASURE_ANGLE); }

IMPLEMENT_DYNAMIC(CMeasTableDistance, CMeasTableBase)
CMeasTableDistance::CMeasTableDistance(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTableDistance::InitColumns();
}

BOOL CMeasTableDistance::InitColumns() { return InitKindColumns(BMPX_MEASURE_DISTANCE); }

IMPLEMENT_DYNAMIC(CMeasTablePolygon, CMeasTableBase)
CMeasTablePolygon::CMeasTablePolygon(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTablePolygon::InitColumns();
}

BOOL CMeasTablePolygon::InitColumns() { return InitKindColumns(BMPX_MEASURE_POLYGON); }

IMPLEMENT_DYNAMIC(CMeasTableProfile, CMeasTableBase)
CMeasTableProfile::CMeasTableProfile(WORD imageBuffer) : CMeasTableBase(imageBuffer)
{
    CMeasTableProfile::InitColumns();
}

// Serves the profile flank kind too, whose tables are recorded as BMPX_MEASURE_PROFILE.
BOOL CMeasTableProfile::InitColumns() { return InitKindColumns(BMPX_MEASURE_PROFILE); }

// The caller owns the new table and must delete it. It has no sheet from here; EnsureMeasTable
// creates that in a separate step.
CMeasTableBase* CreateMeasTable(BMPX_MEASURE_KIND kind, WORD imageBuffer)
{
    switch (kind) {
    case BMPX_MEASURE_POINT: return new CMeasTablePoint(imageBuffer);
    case BMPX_MEASURE_MIDPOINT: return new CMeasTableMidpoint(imageBuffer);
    case BMPX_MEASURE_CIRCLE: return new CMeasTableCircle(imageBuffer);
    case BMPX_MEASURE_INTERSECTION: return new CMeasTableIntersection(imageBuffer);
    case BMPX_MEASURE_RECTANGLE: return new CMeasTableRectangle(imageBuffer);
    case BMPX_MEASURE_POLAR: return new CMeasTablePolar(imageBuffer);
    case BMPX_MEASURE_ANGLE: return new CMeasTableAngle(imageBuffer);
    case BMPX_MEASURE_DISTANCE: return new CMeasTableDistance(imageBuffer);
    case BMPX_MEASURE_POLYGON: return new CMeasTablePolygon(imageBuffer);
    case BMPX_MEASURE_PROFILE_FLANK:
    case BMPX_MEASURE_PROFILE: return new CMeasTableProfile(imageBuffer);
    // An unknown kind gives null, which EnsureMeasTable checks before it uses the table.
    default: return nullptr;
    }
}

// Makes sure that the slot holds a table of the wanted kind with a matching sheet, and reuses the
// present one if it fits. The slot owns its table, so other copies of the pointer may be stale
// after this call.
BOOL EnsureMeasTable(CMeasTableBase** slot, DWORD flags, BMPX_MEASURE_KIND kind, WORD imageBuffer)
{
    if (slot == nullptr) return FALSE;
    // Tables store the profile kind, so comparing with the flank kind would never match and would
    // replace the table on every call.
    if (kind == BMPX_MEASURE_PROFILE_FLANK) kind = BMPX_MEASURE_PROFILE;
    CMeasTableBase* table = *slot;
    if (table != nullptr && table->GetKind() == kind && table->MatchesSheet(table->GetSheet(), kind)) return TRUE;
    // Deleting null does nothing, so an empty slot needs no special case. The old sheet goes with
    // its table only if it has no data rows.
    delete table;
    *slot = CreateMeasTable(kind, imageBuffer);
    if (*slot != nullptr && (*slot)->CreateSheet(flags) != nullptr) return TRUE;
    // A table without a sheet is not kept; the slot is set to null so that the next call starts
    // afresh.
    delete *slot;
    *slot = nullptr;
    return FALSE;
}

// The measured values follow the colour as variable arguments. The compiler does not check their
// number or types, so each call must pass exactly what AppendRowV reads for the kind.
BOOL AppendMeasRow(CMeasTableBase** slot, DWORD flags, int* row, BMPX_MEASURE_KIND kind, WORD imageBuffer,
                   DWORD colour, ...)
{
    if (slot == nullptr) return FALSE;
    if (kind == BMPX_MEASURE_PROFILE_FLANK) kind = BMPX_MEASURE_PROFILE;
    // Remembered before the call, because EnsureMeasTable may delete this table and put another in
    // the slot.
    CMeasTableBase* kept = *slot;
    if (!EnsureMeasTable(slot, flags, kind, imageBuffer)) return FALSE;
    // A table that was reused has not seen these flags yet, whereas a new one received them
    // through CreateSheet.
    if (*slot == kept && flags != BMPX_SHOW_KEEP) {
        kept->SetJudgement((flags & BMPX_SHOW_JUDGEMENT) != 0);
        kept->SetStatistics((flags & BMPX_SHOW_STATISTICS) != 0);
    }
    va_list values;
    va_start(values, colour);
    // The result is held back so that va_end runs before the function returns.
    const BOOL done = (*slot)->AppendRowV(row, colour, values);
    va_end(values);
    return done;
}
