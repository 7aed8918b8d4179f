/*
 * Keeps one sheet in memory as sorted rows of sorted cells, with all texts encoded as UTF-8 in a
 * single buffer. The cell setters go through Cell, which finds or inserts the place, widens the
 * used range and remembers the position for the next call. Changes reach the data through Mutable,
 * which first makes a private copy while a snapshot from SharedData is still held elsewhere.
 * Methods taking a rowIndex or columnIndex count from 0 within the used range, so the cells must
 * be filled before widths, heights and row merges are set.
 */
#include "excelworksheet.h"

#include "contracts/platformerrors.h"

#include <algorithm>
#include <limits>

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

// Writes the text's UTF-8 at out, which has room for three bytes per UTF-16 unit, and returns its
// end. A lone surrogate becomes '?', as QString::toUtf8 makes it.
char* EncodeUtf8(char* at, QStringView text)
{
    const char16_t* u = text.utf16();
    const char16_t* const end = u + text.size();
    // A surrogate pair gives four bytes for two units, less than the six reserved, so three bytes
    // per unit is enough for any text.
    while (u != end) {
        const char32_t c = *u++;
        if (c < 0x80) {
            *at++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *at++ = static_cast<char>(0xC0 | (c >> 6));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *at++ = static_cast<char>(0xE0 | (c >> 12));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0xDC00 && u != end && *u >= 0xDC00 && *u <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98
            // 80. The low surrogate is consumed here, so the loop goes on behind the pair.
            const char32_t point = 0x10000 + ((c - 0xD800) << 10) + (*u++ - 0xDC00);
            *at++ = static_cast<char>(0xF0 | (point >> 18));
            *at++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            *at++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (point & 0x3F));
        } else {
            *at++ = '?';
        }
    }
    return at;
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

const ExcelCell* ExcelSheetData::Find(int row, int column) const
{
    // Both searches are binary and rely on the order Cell keeps when it inserts. The pointer
    // returned points into the row's list, so it holds only until that list changes.
    const auto line = std::lower_bound(Rows.begin(), Rows.end(), row,
                                       [](const ExcelRow& r, int wanted) { return r.Row < wanted; });
    if (line == Rows.end() || line->Row != row) {
        return nullptr;
    }
    const auto cell = std::lower_bound(line->Cells.begin(), line->Cells.end(), column,
                                       [](const ExcelCell& c, int wanted) { return c.Column < wanted; });
    return cell == line->Cells.end() || cell->Column != column ? nullptr : &*cell;
}

void ExcelWorksheet::AppendUtf8(std::string& out, QStringView text)
{
    const std::size_t start = out.size();
    // Grows the string to the worst case first, then cuts it back to the end the encoder reports.
    out.resize(start + static_cast<std::size_t>(text.size()) * 3);
    out.resize(static_cast<std::size_t>(EncodeUtf8(out.data() + start, text) - out.data()));
}

ExcelSheetData& ExcelWorksheet::Mutable()
{
    // The sheet itself holds one reference; a second one means a snapshot is out, perhaps being
    // read by a save on a worker. The copy leaves that snapshot as it was, and later changes go to
    // the new data without copying again.
    if (m_data.use_count() > 1) {
        m_data = std::make_shared<ExcelSheetData>(*m_data);
    }
    return *m_data;
}

ExcelCell& ExcelWorksheet::Cell(int row, int column)
{
    CheckCell(row, column);
    // This comes before the shortcut below because the caller writes through the returned
    // reference. The remembered place is kept as positions rather than pointers, so it still fits
    // after the data has been copied.
    ExcelSheetData& data = Mutable();
    std::vector<ExcelRow>& rows = data.Rows;
    if (m_hasLast && rows[m_lastRow].Row == row) {
        std::vector<ExcelCell>& cells = rows[m_lastRow].Cells;
        if (cells[m_lastCell].Column == column) {
            return cells[m_lastCell];
        }
    }
    // Sheets are mostly written row by row and left to right: a place after the last one goes to
    // the end at once.
    auto line = !rows.empty() && rows.back().Row <= row
                    ? rows.end() - 1
                    : std::lower_bound(rows.begin(), rows.end(), row,
                                       [](const ExcelRow& r, int wanted) { return r.Row < wanted; });
    if (line == rows.end() || line->Row != row) {
        // The search can stop at the last row although that row lies before the wanted one. With
        // rows 2 and 5, row 7 stops at 5 and must go behind it, while row 3 also stops at 5 but
        // goes in front of it.
        const bool last = line == rows.end() || line->Row < row;
        // A row mostly has as many cells as the one before it.
        const std::size_t expected =
            rows.empty() ? 4 : std::max<std::size_t>(4, (last ? rows.back() : *line).Cells.size());
        // Inserting may move the whole list, so the iterator is taken anew from the result.
        line = rows.insert(last ? rows.end() : line, ExcelRow{row, {}});
        line->Cells.reserve(expected);
    }
    std::vector<ExcelCell>& cells = line->Cells;
    auto cell = !cells.empty() && cells.back().Column <= column
                    ? cells.end() - 1
                    : std::lower_bound(cells.begin(), cells.end(), column,
                                       [](const ExcelCell& c, int wanted) { return c.Column < wanted; });
    if (cell == cells.end() || cell->Column != column) {
        // As with the rows, a last cell left of the wanted column means appending, not inserting
        // before it.
        if (cell == cells.end() || cell->Column < column) {
            cells.emplace_back().Column = column;
            cell = cells.end() - 1;
        } else {
            cell = cells.insert(cell, ExcelCell{column, {}, {}});
        }
        // A cell counts as used once it is touched, even if it only gets a style. Touching (2, 2)
        // and then (5, 4) gives rows 2 to 5 and columns 2 to 4. The range never shrinks.
        ExcelUsedRange& used = data.Used;
        if (used.IsEmpty()) {
            used = {row, column, row, column};
        } else {
            used.FirstRow = std::min(used.FirstRow, row);
            used.LastRow = std::max(used.LastRow, row);
            used.FirstColumn = std::min(used.FirstColumn, column);
            used.LastColumn = std::max(used.LastColumn, column);
        }
    }
    // Positions are taken after the insertions, so they name the final place of the cell.
    m_lastRow = static_cast<std::size_t>(line - rows.begin());
    m_lastCell = static_cast<std::size_t>(cell - cells.begin());
    m_hasLast = true;
    return *cell;
}

void ExcelWorksheet::SetText(int row, int column, const QString& text)
{
    // Cell has already made the data unshared, so the text buffer can be changed directly below.
    ExcelCell& cell = Cell(row, column);
    std::string& texts = m_data->Texts;
    // The buffer's positions are 32 bits wide; far more than a sheet's texts need.
    const auto most = static_cast<std::size_t>(text.size()) * 3;
    if (texts.size() + most + 1 > static_cast<std::size_t>(std::numeric_limits<qint32>::max())) {
        throw ArgumentError(u"The texts of the sheet exceed 2 GB."_s);
    }
    // The text is encoded at the end of the buffer first, since its size in bytes is known only
    // afterwards.
    const std::size_t start = texts.size();
    texts.resize(start + most + 1);
    char* const first = texts.data() + start;
    char* const end = EncodeUtf8(first, text);
    const auto size = static_cast<qint32>(end - first);
    // A text written over another one takes its place when it fits, so a cell written again and
    // again does not grow the buffer.
    if (const auto* old = std::get_if<ExcelText>(&cell.Value); old && old->Size >= size) {
        const qint32 place = old->Start;
        std::copy_n(first, size, texts.data() + place);
        texts[static_cast<std::size_t>(place + size)] = '\0';
        // Drops the encoded copy at the end, which is no longer needed once its bytes lie in the
        // old place.
        texts.resize(start);
        cell.Value = ExcelText{place, size};
        return;
    }
    *end = '\0';
    texts.resize(start + static_cast<std::size_t>(size) + 1);
    cell.Value = ExcelText{static_cast<qint32>(start), size};
}

void ExcelWorksheet::SetNumber(int row, int column, double value)
{
    // Replacing a text with a number leaves the text's bytes in the buffer; only the cell's
    // reference to them goes.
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
    // Drops the alpha byte, so 0xFFFF0000 is stored as 0xFF0000.
    Cell(row, column).Style.FontColor = rgb & 0xFFFFFFu;
}

void ExcelWorksheet::SetIndentLevel(int row, int column, int level)
{
    // The writer packs the level into four bits of its format key. A level of 16 would come out as
    // 0 there and share the format of an unindented cell.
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
    // Two ranges overlap when both their rows and their columns do: (1, 1) to (1, 3) and (1, 3) to
    // (2, 4) share the cell (1, 3). The checks read the data before Mutable, so a refused range
    // causes no copy.
    for (const ExcelMerge& merge : m_data->Merges) {
        if (firstRow <= merge.LastRow && merge.FirstRow <= lastRow && firstColumn <= merge.LastColumn &&
            merge.FirstColumn <= lastColumn) {
            throw ArgumentError(u"A merged range may not overlap another one."_s);
        }
    }
    // Merging creates no cells and leaves the used range alone; the writer puts in an empty cell
    // when the first one is not in use.
    Mutable().Merges.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void ExcelWorksheet::MergeUsedRangeRow(int rowIndex)
{
    const ExcelUsedRange used = UsedRange();
    if (rowIndex < 0 || rowIndex >= used.RowCount()) {
        throw IndexOutOfRangeError(u"Index was outside the bounds of the array."_s);
    }
    // With a used range starting at row 3, index 2 means row 5. If the range is one column wide,
    // MergeRange has nothing to merge and returns.
    const int row = used.FirstRow + rowIndex;
    MergeRange(row, used.FirstColumn, row, used.LastColumn);
}

ExcelUsedRange ExcelWorksheet::UsedRange() const
{
    return m_data->Used;
}

void ExcelWorksheet::SetVerticalAlignment(int row, int column)
{
    ExcelCell& cell = Cell(row, column);
    // The writer turns this into a rotation by 90 degrees. The centring replaces an alignment set
    // earlier, and a later SetHorizontalAlignment changes it without undoing the rotation.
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
    // Gaps in the column get cells of their own here. They lie inside the used range, so its
    // bounds stay the same during the loop.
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
    // An index outside the used range is ignored here, whereas IncreaseColumnWidth throws.
    if (columnIndex < 0 || columnIndex >= used.ColumnCount()) {
        return;
    }
    // The width is stored under the sheet's own column number, so it stays with that column if the
    // used range later grows to the left.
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
    // A row without a height of its own starts from the default: adding 5 gives 20, and adding 5
    // again gives 25.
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
    // The same addition as for rows, starting from 8.43 or from the width set before.
    const double current = found == widths.end() ? DefaultColumnWidth : found->second;
    widths[column] = current + amount;
}

void ExcelWorksheet::SetBackground(IExcelWorkbook& workbook, int row, int column, int paletteIndex)
{
    workbook.PaletteColor(paletteIndex); // raises for an index outside the palette
    // The index is stored, not the colour. The writer looks it up in the palette taken at the
    // save, so a palette colour changed before then also changes this cell.
    Cell(row, column).Style.Background = paletteIndex;
}

} // namespace vellora
