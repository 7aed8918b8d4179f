#pragma once

#include "contracts/iexcelservice.h"

#include <QString>
#include <QStringView>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellora {

// What a cell shows and how; the writer turns equal styles into one format of the file.
struct ExcelCellStyle
{
    bool Bold = false;
    bool Strikethrough = false;
    std::optional<quint32> FontColor;
    bool WrapText = false;
    ExcelHorizontalAlignment HorizontalAlignment = ExcelHorizontalAlignment::General;
    bool VerticalTop = false;
    bool Rotated = false;
    int IndentLevel = 0;
    std::optional<int> Background; // palette index
};

// A cell's text: where its UTF-8 bytes lie in the sheet's text buffer, which ends each text with a
// NUL so the writer hands it on as it is.
struct ExcelText
{
    qint32 Start = 0;
    qint32 Size = 0;
};

struct ExcelCell
{
    int Column = 0;
    std::variant<std::monostate, ExcelText, double, DateTime> Value;
    ExcelCellStyle Style;
};

// One row's cells in use, by column.
struct ExcelRow
{
    int Row = 0;
    std::vector<ExcelCell> Cells;
};

struct ExcelMerge
{
    int FirstRow = 0;
    int FirstColumn = 0;
    int LastRow = 0;
    int LastColumn = 0;
};

// One sheet as plain data: the spreadsheet library only writes, so the workbook is kept here
// until it is saved. Rows and columns count from 1. A course's workbook holds some ten thousand
// cells, so they lie in a few flat lists in the order of the file, and every text in one buffer:
// building, saving and freeing a sheet costs a handful of allocations rather than some per cell.
struct ExcelSheetData
{
    QString Name;
    // By row; each row's cells by column.
    std::vector<ExcelRow> Rows;
    std::string Texts;
    std::map<int, double> ColumnWidths;
    std::map<int, double> RowHeights;
    std::vector<ExcelMerge> Merges;
    ExcelUsedRange Used;

    // The text's UTF-8 bytes, without the closing NUL.
    std::string_view TextOf(const ExcelText& text) const
    {
        return std::string_view(Texts).substr(static_cast<std::size_t>(text.Start),
                                              static_cast<std::size_t>(text.Size));
    }
    const char* CStringOf(const ExcelText& text) const { return Texts.data() + text.Start; }
    // The cell in use at the place, or none.
    const ExcelCell* Find(int row, int column) const;
};

class ExcelWorksheet : public IExcelWorksheet
{
public:
    // The library's standard sizes: rows of 15 points, columns of 8.43 characters.
    static constexpr double DefaultRowHeight = 15.0;
    static constexpr double DefaultColumnWidth = 8.43;

    explicit ExcelWorksheet(QString name);

    QString Name() const override;
    void SetText(int row, int column, const QString& text) override;
    void SetNumber(int row, int column, double value) override;
    void SetDateTime(int row, int column, const DateTime& value) override;
    void SetWrapText(int row, int column, bool wrap) override;
    void SetHorizontalAlignment(int row, int column, ExcelHorizontalAlignment alignment) override;
    void SetStrikethrough(int row, int column, bool strikethrough) override;
    void SetFontColor(int row, int column, quint32 rgb) override;
    void SetIndentLevel(int row, int column, int level) override;
    void MergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn) override;
    void MergeUsedRangeRow(int rowIndex) override;
    ExcelUsedRange UsedRange() const override;

    void SetVerticalAlignment(int row, int column) override;
    void SetVerticalAlignmentTop(int columnIndex) override;
    void SetBold(int row, int column, bool bold) override;
    void SetColumnWidth(int columnIndex, int width) override;
    void IncreaseRowHeight(int rowIndex, int amount) override;
    void IncreaseColumnWidth(int columnIndex, int amount) override;
    void SetBackground(IExcelWorkbook& workbook, int row, int column, int paletteIndex) override;

    const ExcelSheetData& Data() const { return *m_data; }
    // The data as it is now, shared rather than copied: a save reads it on a worker while this
    // sheet, changed again, writes into a copy of its own.
    std::shared_ptr<const ExcelSheetData> SharedData() const { return m_data; }

    // UTF-16 to UTF-8 as QString::toUtf8 converts it (a lone surrogate becomes '?'), appended.
    static void AppendUtf8(std::string& out, QStringView text);

private:
    ExcelCell& Cell(int row, int column);
    ExcelSheetData& Mutable();

    std::shared_ptr<ExcelSheetData> m_data;
    // The cell touched last, by its row's and its own position: a cell is mostly given its value
    // and its style one call after another.
    std::size_t m_lastRow = 0;
    std::size_t m_lastCell = 0;
    bool m_hasLast = false;
};

} // namespace vellora
