#pragma once

#include "contracts/ifilesavepickerservice.h"
#include "openuntilgone.h"
#include "platform/localfilewrapper.h"

#include <memory>
#include <utility>
#include <vector>

namespace vellora::test {

// The save dialog, answered at once: with the file at `path`, or cancelled when `path` is empty;
// with `stayOpen`, answered (cancelled) only when the picker goes, so that a caller waits in it. Records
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
            co_await m_open.Wait();
            co_return std::unique_ptr<IStorageFileWrapper>();
        }
        if (path.isEmpty()) {
            co_return std::unique_ptr<IStorageFileWrapper>();
        }
        co_return std::make_unique<LocalFileWrapper>(path);
    }

    OpenUntilGone m_open;
};

} // namespace vellora::test
