import QtQml

// Stands in for a view model's command: records every run.
QtObject {
    property bool canExecute: true
    property int runs: 0
    property var lastParameter

    function execute(parameter) {
        runs += 1
        lastParameter = parameter
    }
}
