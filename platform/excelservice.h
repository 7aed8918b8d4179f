#pragma once

#include "contracts/iexcelservice.h"

namespace vellora {

// Makes the in-memory workbooks of the spreadsheet export.
class ExcelService : public IExcelService
{
public:
    std::unique_ptr<IExcelWorkbook> CreateWorkbook(const QString& firstSheetName) override;
};

} // namespace vellora
