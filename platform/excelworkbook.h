#pragma once

#include "excelworksheet.h"

#include "contracts/iexcelservice.h"

#include <array>
#include <memory>
#include <vector>

namespace vellora {

// A whole workbook as plain data, handed to the writer on a worker thread.
struct ExcelWorkbookData
{
    std::vector<std::shared_ptr<const ExcelSheetData>> Sheets;
    std::array<quint32, IExcelWorkbook::PaletteSize> Palette{};
};

class ExcelWorkbook : public IExcelWorkbook
{
public:
    // The workbook starts with one sheet, named "Sheet1" when the name is empty.
    explicit ExcelWorkbook(const QString& firstSheetName);

    IExcelWorksheet& GetOrCreateWorksheet(const QString& name) override;
    IExcelWorksheet& CreateWorksheet(const QString& name) override;
    int WorksheetCount() const override;
    quint32 PaletteColor(int index) const override;
    void SetPaletteColor(int index, quint32 argb) override;
    QCoro::Task<void> Save(IStorageFileWrapper& file) override;
    void SaveBlocking(const QString& path) override;
    void Close() override;

    // What Save writes: the sheets and the palette as plain data.
    ExcelWorkbookData Data() const;

    // The spreadsheet program's standard palette of 56 colours (ARGB).
    static const std::array<quint32, PaletteSize>& DefaultPalette();
    // Writes the workbook as XLSX into a temporary file beside the target and renames it over
    // the target, so a failed save never leaves a broken or half-written file.
    static void WriteXlsx(const ExcelWorkbookData& workbook, const QString& path);

private:
    void CheckOpen() const;
    void CheckSheetName(const QString& name) const;
    ExcelWorksheet* Find(const QString& name) const;

    bool m_closed = false;
    std::vector<std::unique_ptr<ExcelWorksheet>> m_sheets;
    std::array<quint32, PaletteSize> m_palette;
};

} // namespace vellora
