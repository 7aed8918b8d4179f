#include "excelworksheet.h"

#include "contracts/platformerrors.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The file format's limits: 1,048,576 rows and 16,384 columns.
void CheckCell(int row, int column)
{
    if (row < 1 || row > 1048576 || column < 1 || column > 16384) {
        throw IndexOutOfRangeError(u"The cell (%1, %2) lies outside the sheet."_s.arg(row).arg(column));
    }
}

} // namespace

ExcelWorksheet::ExcelWorksheet(QString name)
    : m_data(std::make_shared<ExcelSheetData>())
{
    m_data->Name = std::move(name);
}

QString ExcelWorksheet::Name() const
{
    return m_data->Name;
}

ExcelSheetData& ExcelWorksheet::Mutable()
{
    if (m_data.use_count() > 1) {
        m_data = std::make_shared<ExcelSheetData>(*m_data);
        m_lastCell.reset();
    }
    return *m_data;
}

ExcelCell& ExcelWorksheet::Cell(int row, int column)
{
    CheckCell(row, column);
    auto& cells = Mutable().Cells;
    const std::pair key{row, column};
    if (m_lastCell && (*m_lastCell)->first == key) {
        return (*m_lastCell)->second;
    }
    // Sheets are mostly written row by row: a cell after the last one goes to the end at once.
    auto at = !cells.empty() && std::prev(cells.end())->first < key ? cells.end() : cells.lower_bound(key);
    if (at == cells.end() || at->first != key) {
        at = cells.emplace_hint(at, key, ExcelCell{});
    }
    m_lastCell = at;
    return at->second;
}

void ExcelWorksheet::SetText(int row, int column, const QString& text)
{
    Cell(row, column).Value = text;
}

void ExcelWorksheet::SetNumber(int row, int column, double value)
{
    Cell(row, column).Value = value;
}

void ExcelWorksheet::SetDateTime(int row, int column, const DateTime& value)
{
    Cell(row, column).Value = value;
}

void ExcelWorksheet::SetWrapText(int row, int column, bool wrap)
{
    Cell(row, column).Style.WrapText = wrap;
}

void ExcelWorksheet::SetHorizontalAlignment(int row, int column, ExcelHorizontalAlignment alignment)
{
    Cell(row, column).Style.HorizontalAlignment = alignment;
}

void ExcelWorksheet::SetStrikethrough(int row, int column, bool strikethrough)
{
    Cell(row, column).Style.Strikethrough = strikethrough;
}

void ExcelWorksheet::SetFontColor(int row, int column, quint32 rgb)
{
    Cell(row, column).Style.FontColor = rgb & 0xFFFFFFu;
}

void ExcelWorksheet::SetIndentLevel(int row, int column, int level)
{
    if (level < 0 || level > 15) {
        throw ArgumentError(u"An indent level runs from 0 to 15."_s);
    }
    Cell(row, column).Style.IndentLevel = level;
}

void ExcelWorksheet::MergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    CheckCell(firstRow, firstColumn);
    CheckCell(lastRow, lastColumn);
    if (lastRow < firstRow || lastColumn < firstColumn) {
        throw ArgumentError(u"A merged range runs from its first to its last cell."_s);
    }
    if (firstRow == lastRow && firstColumn == lastColumn) {
        return; // one cell is merged already
    }
    for (const ExcelMerge& merge : m_data->Merges) {
        if (firstRow <= merge.LastRow && merge.FirstRow <= lastRow && firstColumn <= merge.LastColumn &&
            merge.FirstColumn <= lastColumn) {
            throw ArgumentError(u"A merged range may not overlap another one."_s);
        }
    }
    Mutable().Merges.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void ExcelWorksheet::MergeUsedRangeRow(int rowIndex)
{
    const ExcelUsedRange used = UsedRange();
    if (rowIndex < 0 || rowIndex >= used.RowCount()) {
        throw IndexOutOfRangeError(u"Index was outside the bounds of the array."_s);
    }
    const int row = used.FirstRow + rowIndex;
    MergeRange(row, used.FirstColumn, row, used.LastColumn);
}

ExcelUsedRange ExcelWorksheet::UsedRange() const
{
    ExcelUsedRange range;
    for (const auto& [position, cell] : m_data->Cells) {
        const auto [row, column] = position;
        if (range.IsEmpty()) {
            range = {row, column, row, column};
            continue;
        }
        range.FirstRow = std::min(range.FirstRow, row);
        range.LastRow = std::max(range.LastRow, row);
        range.FirstColumn = std::min(range.FirstColumn, column);
        range.LastColumn = std::max(range.LastColumn, column);
    }
    return range;
}

void ExcelWorksheet::SetVerticalAlignment(int row, int column)
{
    ExcelCell& cell = Cell(row, column);
    cell.Style.Rotated = true;
    cell.Style.HorizontalAlignment = ExcelHorizontalAlignment::Center;
}

void ExcelWorksheet::SetVerticalAlignmentTop(int columnIndex)
{
    const ExcelUsedRange used = UsedRange();
    if (columnIndex < 0 || columnIndex >= used.ColumnCount()) {
        return;
    }
    const int column = used.FirstColumn + columnIndex;
    for (int row = used.FirstRow; row <= used.LastRow; ++row) {
        Cell(row, column).Style.VerticalTop = true;
    }
}

void ExcelWorksheet::SetBold(int row, int column, bool bold)
{
    Cell(row, column).Style.Bold = bold;
}

void ExcelWorksheet::SetColumnWidth(int columnIndex, int width)
{
    const ExcelUsedRange used = UsedRange();
    if (columnIndex < 0 || columnIndex >= used.ColumnCount()) {
        return;
    }
    Mutable().ColumnWidths[used.FirstColumn + columnIndex] = width;
}

void ExcelWorksheet::IncreaseRowHeight(int rowIndex, int amount)
{
    const ExcelUsedRange used = UsedRange();
    if (rowIndex < 0 || rowIndex >= used.RowCount()) {
        throw IndexOutOfRangeError(u"Index was outside the bounds of the array."_s);
    }
    const int row = used.FirstRow + rowIndex;
    auto& heights = Mutable().RowHeights;
    const auto found = heights.find(row);
    const double current = found == heights.end() ? DefaultRowHeight : found->second;
    heights[row] = current + amount;
}

void ExcelWorksheet::IncreaseColumnWidth(int columnIndex, int amount)
{
    const ExcelUsedRange used = UsedRange();
    if (columnIndex < 0 || columnIndex >= used.ColumnCount()) {
        throw IndexOutOfRangeError(u"Index was outside the bounds of the array."_s);
    }
    const int column = used.FirstColumn + columnIndex;
    auto& widths = Mutable().ColumnWidths;
    const auto found = widths.find(column);
    const double current = found == widths.end() ? DefaultColumnWidth : found->second;
    widths[column] = current + amount;
}

void ExcelWorksheet::SetBackground(IExcelWorkbook& workbook, int row, int column, int paletteIndex)
{
    workbook.PaletteColor(paletteIndex); // raises for an index outside the palette
    Cell(row, column).Style.Background = paletteIndex;
}

} // namespace vellora
