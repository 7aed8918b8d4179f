/*
 * Builds the error message for a too new data model from its version and LastSchemaVersion, and
 * keeps the version.
 */
#include "storeerrors.h"

#include "schemascripts.h"

#include "localization/resources.h"

namespace vellora {

NewerDataModelError::NewerDataModelError(int version)
    : Error(Resources::Format(Resources::RestoreNewerDataModelMessage(), QString::number(version),
                              QString::number(SchemaScripts::LastSchemaVersion)))
    , m_version(version)
{}

} // namespace vellora
