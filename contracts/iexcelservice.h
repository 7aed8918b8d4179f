#pragma once

#include "common/datetime.h"
#include "contracts/istoragefilewrapper.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

class IExcelWorkbook;

enum class ExcelHorizontalAlignment
{
    General = 0,
    Left = 1,
    Center = 2,
};

// The rectangle from the first to the last cell in use, 1-based; empty when no cell is in use.
struct ExcelUsedRange
{
    int FirstRow = 0;
    int FirstColumn = 0;
    int LastRow = 0;
    int LastColumn = 0;
    bool IsEmpty() const { return FirstRow == 0; }
    int RowCount() const { return IsEmpty() ? 0 : LastRow - FirstRow + 1; }
    int ColumnCount() const { return IsEmpty() ? 0 : LastColumn - FirstColumn + 1; }
};

// One worksheet. Cells are addressed by row and column counted from 1; the index arguments of the
// column and row operations count from 0 within the used range.
class IExcelWorksheet
{
public:
    virtual ~IExcelWorksheet() = default;

    virtual QString Name() const = 0;

    virtual void SetText(int row, int column, const QString& text) = 0;
    virtual void SetNumber(int row, int column, double value) = 0;
    // Shown in the spreadsheet's default date format.
    virtual void SetDateTime(int row, int column, const DateTime& value) = 0;
    virtual void SetWrapText(int row, int column, bool wrap) = 0;
    virtual void SetHorizontalAlignment(int row, int column, ExcelHorizontalAlignment alignment) = 0;
    virtual void SetStrikethrough(int row, int column, bool strikethrough) = 0;
    // An RGB colour (0xRRGGBB; an alpha byte is ignored).
    virtual void SetFontColor(int row, int column, quint32 rgb) = 0;
    virtual void SetIndentLevel(int row, int column, int level) = 0;
    // Merges the 1-based rectangle into one cell; the top-left cell keeps its value and style.
    virtual void MergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn) = 0;
    // Merges the used range's row at the 0-based index across all used columns.
    virtual void MergeUsedRangeRow(int rowIndex) = 0;
    virtual ExcelUsedRange UsedRange() const = 0;

    // The cell's text is centred horizontally and rotated by 90 degrees, reading upwards.
    virtual void SetVerticalAlignment(int row, int column) = 0;
    // Aligns the used range's cells of that column to the top; an index beyond the range does nothing.
    virtual void SetVerticalAlignmentTop(int columnIndex) = 0;
    virtual void SetBold(int row, int column, bool bold) = 0;
    // Width in character units; an index beyond the used range does nothing.
    virtual void SetColumnWidth(int columnIndex, int width) = 0;
    // Height in points; an index outside the used range raises IndexOutOfRangeError.
    virtual void IncreaseRowHeight(int rowIndex, int amount) = 0;
    // An index outside the used range raises IndexOutOfRangeError.
    virtual void IncreaseColumnWidth(int columnIndex, int amount) = 0;
    // The cell's fill becomes the workbook's palette colour at the index (0 to 55).
    virtual void SetBackground(IExcelWorkbook& workbook, int row, int column, int paletteIndex) = 0;
};

// One workbook, kept in memory until it is saved.
class IExcelWorkbook
{
public:
    virtual ~IExcelWorkbook() = default;

    static constexpr int PaletteSize = 56;

    // The sheet of that name, or a new one appended under it. The workbook owns its sheets.
    virtual IExcelWorksheet& GetOrCreateWorksheet(const QString& name) = 0;
    virtual IExcelWorksheet& CreateWorksheet(const QString& name) = 0;
    virtual int WorksheetCount() const = 0;

    // The ARGB colour of a palette entry; an index outside the palette raises IndexOutOfRangeError.
    virtual quint32 PaletteColor(int index) const = 0;
    virtual void SetPaletteColor(int index, quint32 argb) = 0;

    // Writes the workbook as XLSX into the file; the file is replaced only once the workbook is
    // complete.
    virtual QCoro::Task<void> Save(IStorageFileWrapper& file) = 0;
    // Writes as Save does, but on the calling thread, which it blocks until the file is written:
    // for work that already runs on a worker, which would otherwise wait for a second one. The path
    // is the file's Path().
    virtual void SaveBlocking(const QString& path) = 0;
    // Drops the workbook without saving.
    virtual void Close() = 0;
};

// Makes workbooks for the spreadsheet export.
class IExcelService
{
public:
    virtual ~IExcelService() = default;

    // A workbook with exactly one worksheet, named by the argument unless it is empty.
    virtual std::unique_ptr<IExcelWorkbook> CreateWorkbook(const QString& firstSheetName) = 0;
};

} // namespace vellora
