#pragma once

#include "contracts/iexcelservice.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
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

struct ExcelCell
{
    std::variant<std::monostate, QString, double, DateTime> Value;
    ExcelCellStyle Style;
};

struct ExcelMerge
{
    int FirstRow = 0;
    int FirstColumn = 0;
    int LastRow = 0;
    int LastColumn = 0;
};

// One sheet as plain data: the spreadsheet library only writes, so the workbook is kept here
// until it is saved. Rows and columns count from 1.
struct ExcelSheetData
{
    QString Name;
    std::map<std::pair<int, int>, ExcelCell> Cells;
    std::map<int, double> ColumnWidths;
    std::map<int, double> RowHeights;
    std::vector<ExcelMerge> Merges;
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

private:
    ExcelCell& Cell(int row, int column);
    ExcelSheetData& Mutable();

    std::shared_ptr<ExcelSheetData> m_data;
    // The cell touched last: a cell is mostly given its value and its style one call after another.
    std::optional<std::map<std::pair<int, int>, ExcelCell>::iterator> m_lastCell;
};

} // namespace vellora
