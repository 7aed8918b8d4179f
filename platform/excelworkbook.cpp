#include "excelworkbook.h"

#include "common/runonworker.h"

#include "common/error.h"
#include "contracts/platformerrors.h"
#include "replacingfilestream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <locale.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

struct WorkbookCloser
{
    void operator()(lxw_workbook* workbook) const
    {
        // Closing writes the file; used here only to free a workbook that failed half-way.
        workbook_close(workbook);
    }
};

// libxlsxwriter reads 0 as "no colour"; black has its own value.
lxw_color_t LibraryColor(quint32 rgb)
{
    rgb &= 0xFFFFFFu;
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// A style with its fill colour and number format, packed into one number: equal cells compare at
// once, and the formats are told apart by a flat list.
quint64 KeyOf(const ExcelCellStyle& style, const std::array<quint32, IExcelWorkbook::PaletteSize>& palette,
              int numberFormat)
{
    quint64 key = 0;
    int shift = 0;
    const auto put = [&key, &shift](quint64 value, int bits) {
        key |= value << shift;
        shift += bits;
    };
    put(style.Bold, 1);
    put(style.Strikethrough, 1);
    put(style.FontColor.has_value(), 1);
    put(style.FontColor.value_or(0) & 0xFFFFFFu, 24);
    put(style.WrapText, 1);
    put(static_cast<quint64>(style.HorizontalAlignment) & 3u, 2);
    put(style.VerticalTop, 1);
    put(style.Rotated, 1);
    put(static_cast<quint64>(style.IndentLevel) & 15u, 4);
    put(style.Background.has_value(), 1);
    put(style.Background ? palette[static_cast<std::size_t>(*style.Background)] & 0xFFFFFFu : 0, 24);
    // 0, 14 or 22.
    put(numberFormat == 14 ? 1 : numberFormat == 22 ? 2 : 0, 2);
    return key;
}

class FormatCache
{
public:
    explicit FormatCache(lxw_workbook* workbook)
        : m_workbook(workbook)
    {}

    lxw_format* For(const ExcelCellStyle& style,
                    const std::array<quint32, IExcelWorkbook::PaletteSize>& palette, int numberFormat)
    {
        const quint64 key = KeyOf(style, palette, numberFormat);
        // Neighbouring cells mostly share their style.
        if (key == m_lastKey) {
            return m_lastFormat;
        }
        const auto known = std::find_if(m_formats.cbegin(), m_formats.cend(),
                                        [key](const auto& entry) { return entry.first == key; });
        // A workbook has some dozen formats.
        lxw_format* format = known != m_formats.cend() ? known->second : nullptr;
        if (known == m_formats.cend()) {
            format = Add(style, palette, numberFormat);
            m_formats.emplace_back(key, format);
        }
        m_lastKey = key;
        m_lastFormat = format;
        return format;
    }

private:
    lxw_format* Add(const ExcelCellStyle& style,
                    const std::array<quint32, IExcelWorkbook::PaletteSize>& palette, int numberFormat)
    {
        lxw_format* format = workbook_add_format(m_workbook);
        if (style.Bold) {
            format_set_bold(format);
        }
        if (style.Strikethrough) {
            format_set_font_strikeout(format);
        }
        if (style.FontColor) {
            format_set_font_color(format, LibraryColor(*style.FontColor));
        }
        if (style.WrapText) {
            format_set_text_wrap(format);
        }
        if (style.HorizontalAlignment == ExcelHorizontalAlignment::Left) {
            format_set_align(format, LXW_ALIGN_LEFT);
        } else if (style.HorizontalAlignment == ExcelHorizontalAlignment::Center) {
            format_set_align(format, LXW_ALIGN_CENTER);
        }
        if (style.VerticalTop) {
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        }
        if (style.Rotated) {
            format_set_rotation(format, 90);
        }
        if (style.IndentLevel > 0) {
            format_set_indent(format, static_cast<uint8_t>(style.IndentLevel));
        }
        if (style.Background) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, LibraryColor(palette[static_cast<std::size_t>(*style.Background)]));
        }
        if (numberFormat != 0) {
            format_set_num_format_index(format, static_cast<uint8_t>(numberFormat));
        }
        return format;
    }

    lxw_workbook* m_workbook;
    // The plain style (key 0) has no format of its own.
    std::vector<std::pair<quint64, lxw_format*>> m_formats{{0, nullptr}};
    quint64 m_lastKey = 0;
    lxw_format* m_lastFormat = nullptr;
};

// The spreadsheet's built-in date format, with the time of day when the value has one.
int NumberFormatOf(const ExcelCell& cell)
{
    if (const auto* date = std::get_if<DateTime>(&cell.Value)) {
        return date->TimeOfDay().Ticks() == 0 ? 14 : 22;
    }
    return 0;
}

// The library writes every number of the file (cell values, times of day, column widths, row
// heights, page margins) with the C library's printf, which follows the process's locale: under a
// German one that is "0,7", which no spreadsheet program reads. The file format has its own
// notation, so the writing thread uses the C numbers while the workbook is written; the rest of
// the process keeps its locale.
class FileFormatNumbers
{
public:
    FileFormatNumbers()
    {
        locale_t own = duplocale(LC_GLOBAL_LOCALE);
        if (own != locale_t(nullptr)) {
            m_numbers = newlocale(LC_NUMERIC_MASK, "C", own);
            if (m_numbers == locale_t(nullptr)) {
                freelocale(own);
            }
        }
        if (m_numbers == locale_t(nullptr)) {
            throw IoError(u"Cannot write the workbook: no C number format"_s);
        }
        m_previous = uselocale(m_numbers);
    }
    ~FileFormatNumbers()
    {
        uselocale(m_previous);
        freelocale(m_numbers);
    }
    FileFormatNumbers(const FileFormatNumbers&) = delete;
    FileFormatNumbers& operator=(const FileFormatNumbers&) = delete;

private:
    locale_t m_numbers = locale_t(nullptr);
    locale_t m_previous = locale_t(nullptr);
};

void Check(lxw_error error, const QString& what)
{
    if (error != LXW_NO_ERROR) {
        throw IoError(
            u"Cannot write the workbook (%1): %2"_s.arg(what, QString::fromUtf8(lxw_strerror(error))));
    }
}

void WriteCell(lxw_worksheet* sheet, const ExcelSheetData& data, int row, const ExcelCell& cell,
               lxw_format* format)
{
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(cell.Column - 1);
    if (const auto* text = std::get_if<ExcelText>(&cell.Value)) {
        Check(worksheet_write_string(sheet, r, c, data.CStringOf(*text), format), u"text"_s);
    } else if (const auto* number = std::get_if<double>(&cell.Value)) {
        Check(worksheet_write_number(sheet, r, c, *number, format), u"number"_s);
    } else if (const auto* date = std::get_if<DateTime>(&cell.Value)) {
        lxw_datetime value{date->Year(), date->Month(),  date->Day(),
                           date->Hour(), date->Minute(), date->Second() + date->Millisecond() / 1000.0};
        Check(worksheet_write_datetime(sheet, r, c, &value, format), u"date"_s);
    } else if (format != nullptr) {
        Check(worksheet_write_blank(sheet, r, c, format), u"blank"_s);
    }
}

} // namespace

ExcelWorkbook::ExcelWorkbook(const QString& firstSheetName)
    : m_palette(DefaultPalette())
{
    CreateWorksheet(firstSheetName.isEmpty() ? u"Sheet1"_s : firstSheetName);
}

const std::array<quint32, IExcelWorkbook::PaletteSize>& ExcelWorkbook::DefaultPalette()
{
    static const std::array<quint32, PaletteSize> palette = {
        0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
        0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF800080, 0xFF008080, 0xFFC0C0C0, 0xFF808080,
        0xFF9999FF, 0xFF993366, 0xFFFFFFCC, 0xFFCCFFFF, 0xFF660066, 0xFFFF8080, 0xFF0066CC, 0xFFCCCCFF,
        0xFF000080, 0xFFFF00FF, 0xFFFFFF00, 0xFF00FFFF, 0xFF800080, 0xFF800000, 0xFF008080, 0xFF0000FF,
        0xFF00CCFF, 0xFFCCFFFF, 0xFFCCFFCC, 0xFFFFFF99, 0xFF99CCFF, 0xFFFF99CC, 0xFFCC99FF, 0xFFFFCC99,
        0xFF3366FF, 0xFF33CCCC, 0xFF99CC00, 0xFFFFCC00, 0xFFFF9900, 0xFFFF6600, 0xFF666699, 0xFF969696,
        0xFF003366, 0xFF339966, 0xFF003300, 0xFF333300, 0xFF993300, 0xFF993366, 0xFF333399, 0xFF333333,
    };
    return palette;
}

void ExcelWorkbook::CheckOpen() const
{
    if (m_closed) {
        throw InvalidOperationError(u"The workbook is closed."_s);
    }
}

ExcelWorksheet* ExcelWorkbook::Find(const QString& name) const
{
    for (const auto& sheet : m_sheets) {
        // Sheet names are unique regardless of letter case in the file format.
        if (sheet->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return sheet.get();
        }
    }
    return nullptr;
}

void ExcelWorkbook::CheckSheetName(const QString& name) const
{
    static const QString forbidden = u"[]:*?/\\"_s;
    bool valid = !name.isEmpty() && name.size() <= 31 && !name.startsWith(u'\'') && !name.endsWith(u'\'');
    for (const QChar c : name) {
        valid = valid && !forbidden.contains(c);
    }
    if (!valid) {
        throw ArgumentError(
            u"\"%1\" is not a valid worksheet name: 1 to 31 characters, none of []:*?/\\ and no "
            u"apostrophe at either end."_s.arg(name));
    }
    if (Find(name) != nullptr) {
        throw ArgumentError(u"A worksheet named \"%1\" exists already."_s.arg(name));
    }
}

IExcelWorksheet& ExcelWorkbook::GetOrCreateWorksheet(const QString& name)
{
    CheckOpen();
    if (ExcelWorksheet* sheet = Find(name)) {
        return *sheet;
    }
    return CreateWorksheet(name);
}

IExcelWorksheet& ExcelWorkbook::CreateWorksheet(const QString& name)
{
    CheckOpen();
    CheckSheetName(name);
    m_sheets.push_back(std::make_unique<ExcelWorksheet>(name));
    return *m_sheets.back();
}

int ExcelWorkbook::WorksheetCount() const
{
    return static_cast<int>(m_sheets.size());
}

quint32 ExcelWorkbook::PaletteColor(int index) const
{
    if (index < 0 || index >= PaletteSize) {
        throw IndexOutOfRangeError(u"Index was outside the bounds of the array."_s);
    }
    return m_palette[static_cast<std::size_t>(index)];
}

void ExcelWorkbook::SetPaletteColor(int index, quint32 argb)
{
    PaletteColor(index);
    m_palette[static_cast<std::size_t>(index)] = argb;
}

void ExcelWorkbook::Close()
{
    m_sheets.clear();
    m_closed = true;
}

ExcelWorkbookData ExcelWorkbook::Data() const
{
    ExcelWorkbookData data;
    data.Palette = m_palette;
    for (const auto& sheet : m_sheets) {
        data.Sheets.push_back(sheet->SharedData());
    }
    return data;
}

namespace {

QString LocalPathOf(const QString& filePath)
{
    return filePath.startsWith(u"file://"_s) ? filePath.mid(7) : filePath;
}

} // namespace

QCoro::Task<void> ExcelWorkbook::Save(IStorageFileWrapper& file)
{
    CheckOpen();
    ExcelWorkbookData data = Data();
    return RunOnWorker([data = std::move(data), path = LocalPathOf(file.Path())] { WriteXlsx(data, path); });
}

void ExcelWorkbook::SaveBlocking(const QString& path)
{
    CheckOpen();
    WriteXlsx(Data(), LocalPathOf(path));
}

void ExcelWorkbook::WriteXlsx(const ExcelWorkbookData& data, const QString& path)
{
    // The library writes to a path, and what it has written stays where a crash stops it. It gets
    // the path of a file that has lost its name in the temporary folder and goes with the process;
    // the whole workbook then replaces the target in one step. Neither the teacher's file nor a
    // file beside it ever holds half a workbook of the students' data.
    QTemporaryFile temporary;
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        throw IoError(u"Cannot write %1: %2"_s.arg(path, temporary.errorString()));
    }
    QFile::remove(temporary.fileName());
    const QString temporaryPath = u"/proc/self/fd/"_s + QString::number(temporary.handle());

    {
        const FileFormatNumbers numbers;
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new(QFile::encodeName(temporaryPath).constData()));
        if (!workbook) {
            throw IoError(u"Cannot write %1"_s.arg(path));
        }
        FormatCache formats(workbook.get());
        for (const auto& shared : data.Sheets) {
            const ExcelSheetData& sheetData = *shared;
            lxw_worksheet* sheet =
                workbook_add_worksheet(workbook.get(), sheetData.Name.toUtf8().constData());
            if (sheet == nullptr) {
                throw ArgumentError(u"\"%1\" is not a valid worksheet name."_s.arg(sheetData.Name));
            }
            for (const auto& [column, width] : sheetData.ColumnWidths) {
                Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1),
                                           static_cast<lxw_col_t>(column - 1), width, nullptr),
                      u"column width"_s);
            }
            for (const auto& [row, height] : sheetData.RowHeights) {
                Check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), height, nullptr),
                      u"row height"_s);
            }
            for (const ExcelRow& row : sheetData.Rows) {
                for (const ExcelCell& cell : row.Cells) {
                    WriteCell(sheet, sheetData, row.Row, cell,
                              formats.For(cell.Style, data.Palette, NumberFormatOf(cell)));
                }
            }
            // The library blanks a merged range and writes text into its first cell; the first
            // cell's own value and format are written again afterwards.
            for (const ExcelMerge& merge : sheetData.Merges) {
                const ExcelCell* first = sheetData.Find(merge.FirstRow, merge.FirstColumn);
                const ExcelCell empty{merge.FirstColumn, {}, {}};
                const ExcelCell& cell = first == nullptr ? empty : *first;
                lxw_format* format = formats.For(cell.Style, data.Palette, NumberFormatOf(cell));
                Check(worksheet_merge_range(sheet, static_cast<lxw_row_t>(merge.FirstRow - 1),
                                            static_cast<lxw_col_t>(merge.FirstColumn - 1),
                                            static_cast<lxw_row_t>(merge.LastRow - 1),
                                            static_cast<lxw_col_t>(merge.LastColumn - 1), "", format),
                      u"merged range"_s);
                WriteCell(sheet, sheetData, merge.FirstRow, cell, format);
            }
        }
        Check(workbook_close(workbook.release()), u"file"_s);
    }

    // The replaced file keeps its permissions; a new file gets the usual ones.
    const QByteArray written = temporary.readAll();
    if (temporary.error() != QFileDevice::NoError) {
        throw IoError(u"Cannot write %1: %2"_s.arg(path, temporary.errorString()));
    }
    ReplacingFileStream::WriteAll(path, written);
}

} // namespace vellora
