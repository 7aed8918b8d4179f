/*
 * Hands out a new ExcelWorkbook, owned by the caller, behind the IExcelWorkbook interface.
 */
#include "excelservice.h"

#include "excelworkbook.h"

namespace vellora {

std::unique_ptr<IExcelWorkbook> ExcelService::CreateWorkbook(const QString& firstSheetName)
{
    return std::make_unique<ExcelWorkbook>(firstSheetName);
}

} // namespace vellora
