/*
 * Records each run and its parameter for the demo pages, storing both before it signals so that a
 * listener reads the new values.
 */
#include "democommand.h"

namespace vellora::gallery {

DemoCommand::DemoCommand(QObject* parent)
    : Command(
          [this](QVariant parameter) {
              ++m_runs;
              m_lastParameter = std::move(parameter);
              emit ran();
          },
          [this] { return m_executable; }, parent)
{}

void DemoCommand::setExecutable(bool executable)
{
    // Setting the same value again returns early, so neither signal goes out without a change.
    if (executable == m_executable)
        return;
    m_executable = executable;
    emit executableChanged();
    raiseCanExecuteChanged();
}

} // namespace vellora::gallery
