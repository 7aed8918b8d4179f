#pragma once

#include "contracts/ifileopenpickerservice.h"
#include "contracts/ipicturepickerservice.h"

namespace vellora {

// Picks picture files through the open-file dialog and makes thumbnails and byte copies.
class PicturePickerService : public IPicturePickerService
{
public:
    // The open-picker service comes with the main window; without it no picture can be picked.
    explicit PicturePickerService(IFileOpenPickerService* openPickers = nullptr);

    QCoro::Task<bool> IsAvailable() override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> ChoosePicture() override;
    // There is no crop dialog on the desktop: raises NotImplementedError.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> ChooseAndCropPicture(int width, int height) override;
    QCoro::Task<std::unique_ptr<QIODevice>> CreateThumbnaiImage(QIODevice& picture,
                                                                int maxSideLength) override;
    QCoro::Task<QByteArray> GetBytes(IStorageFileWrapper& file) override;

    // The filter entry of the picture dialog.
    static FilePickerFileType PictureFileType();

private:
    IFileOpenPickerService* m_openPickers;
};

} // namespace vellora
