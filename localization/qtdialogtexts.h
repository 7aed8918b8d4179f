#pragma once

#include <QTranslator>

namespace vellora {

// The texts Qt's own dialogs show (the file dialog's labels, the standard buttons), served from the
// program's text tables in the program's language. Qt's catalogues lack the file dialog's labels,
// and the program chooses its language itself rather than following the system's, so a German
// window would show "File name", "Filter" and "Cancel". Everything else is left to Qt.
class QtDialogTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace vellora
