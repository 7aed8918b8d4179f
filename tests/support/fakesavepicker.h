#pragma once

#include "contracts/ifilesavepickerservice.h"
#include "platform/localfilewrapper.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace vellora::test {

// The save dialog, answered at once: with the file at `path`, or cancelled when `path` is empty;
// with `stayOpen`, never answered while the picker lives, so that a caller waits in it. Records
// what the caller suggested and offered and how often the dialog opened.
class FakeSavePicker final : public IFileSavePickerService
{
public:
    QString path;
    bool stayOpen = false;
    QString suggested;
    QString extension;
    std::vector<std::pair<QString, QStringList>> choices;
    int opened = 0;

    std::unique_ptr<IFileSavePicker> CreateFileSavePicker() override
    {
        return std::make_unique<Dialog>(*this);
    }

private:
    class Dialog final : public IFileSavePicker
    {
    public:
        explicit Dialog(FakeSavePicker& owner)
            : m_owner(owner)
        {}
        std::vector<std::pair<QString, QStringList>>& FileTypeChoices() override { return m_choices; }
        void SetDefaultFileExtension(const QString& extension) override { m_owner.extension = extension; }
        void SetSuggestedFileName(const QString& name) override { m_owner.suggested = name; }
        void SetSettingsIdentifier(const QString&) override {}
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSaveFileAsync() override
        {
            m_owner.choices = m_choices;
            return m_owner.Answer();
        }

    private:
        FakeSavePicker& m_owner;
        std::vector<std::pair<QString, QStringList>> m_choices;
    };

    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> Answer()
    {
        ++opened;
        if (stayOpen) {
            m_never.setSingleShot(true);
            m_never.start(std::chrono::hours(24));
            co_await qCoro(m_never).waitForTimeout();
            co_return std::unique_ptr<IStorageFileWrapper>();
        }
        if (path.isEmpty()) {
            co_return std::unique_ptr<IStorageFileWrapper>();
        }
        co_return std::make_unique<LocalFileWrapper>(path);
    }

    QTimer m_never;
};

} // namespace vellora::test
