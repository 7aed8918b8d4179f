#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace vellora::test {

// Reads a workbook back with an independent reader (Debian's python3-openpyxl) and reports what a
// spreadsheet program shows: sheets in order, every cell with a value or a style (value, number or
// date, font, alignment, fill), merged ranges, custom column widths and row heights. A missing
// reader fails the test: a workbook nobody read back proves nothing.
inline constexpr char kSpreadsheetReader[] = R"PY(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames, "cells": {}, "merges": {}, "widths": {}, "heights": {}}
for sheet in book.worksheets:
    out["merges"][sheet.title] = sorted(str(r) for r in sheet.merged_cells.ranges)
    out["widths"][sheet.title] = {k: v.width for k, v in sheet.column_dimensions.items() if v.customWidth}
    out["heights"][sheet.title] = {str(k): v.height for k, v in sheet.row_dimensions.items() if v.height}
    for row in sheet.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None
            out["cells"][sheet.title + "!" + c.coordinate] = {
                "value": c.value.isoformat() if hasattr(c.value, "isoformat") else c.value,
                "type": c.data_type,
                "bold": bool(c.font.b), "strike": bool(c.font.strike),
                "color": c.font.color.rgb if c.font.color is not None and c.font.color.type == "rgb" else None,
                "wrap": bool(c.alignment.wrap_text), "horizontal": c.alignment.horizontal,
                "vertical": c.alignment.vertical, "rotation": c.alignment.textRotation,
                "indent": c.alignment.indent, "fill": fill, "date": c.is_date,
            }
print(json.dumps(out, sort_keys=True, indent=1, ensure_ascii=False))
)PY";

inline QJsonObject ReadSpreadsheet(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kSpreadsheetReader), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl (python3-openpyxl) could not read the workbook: "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace vellora::test
