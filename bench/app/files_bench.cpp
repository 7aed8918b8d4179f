// Packs and unpacks a sync folder's worth of JSON lines, and makes a student photo's thumbnail
// from a camera-sized picture.
#include "platform/picturedecoder.h"
#include "platform/ziparchive.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

// Sixteen table files of JSON lines, about 24 MB in all.
const std::vector<ZipArchive::Entry>& SyncEntries()
{
    // Built on the first call and then shared. Both ZIP benchmarks call this before their loops,
    // so generating the text is not timed.
    static const std::vector<ZipArchive::Entry> entries = [] {
        std::vector<ZipArchive::Entry> list;
        for (int table = 0; table < 16; ++table) {
            QByteArray text;
            for (int line = 0; line < 20000; ++line) {
                text += "{\"id\":" + QByteArray::number(line) +
                        ",\"appointmentFK\":" + QByteArray::number(1000 + line / 25) +
                        ",\"attendancestatusFK\":\"present\",\"remark\":\"Kam zu spät\",\"minutesLate\":" +
                        QByteArray::number(line % 11) + "}\n";
            }
            list.push_back({u"Table%1.json"_s.arg(table), text});
        }
        return list;
    }();
    return entries;
}

// Counts the uncompressed text, so both ZIP benchmarks report their throughput in JSON bytes, not
// in archive bytes.
qint64 TotalBytes(const std::vector<ZipArchive::Entry>& entries)
{
    qint64 total = 0;
    for (const auto& entry : entries) {
        total += entry.Data.size();
    }
    return total;
}

void BM_ZipWriteSyncFolder(benchmark::State& state)
{
    const auto& entries = SyncEntries();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZipArchive::Write(entries));
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(entries));
}
BENCHMARK(BM_ZipWriteSyncFolder)->Unit(benchmark::kMillisecond);

void BM_ZipExtractSyncFile(benchmark::State& state)
{
    QTemporaryDir scratch;
    const QString archive = scratch.filePath(u"sync.vlsync"_s);
    QFile file(archive);
    file.open(QIODevice::WriteOnly);
    // Packed once, outside the timed loop. The file is closed next so that buffered bytes are
    // written out before Extract opens it by path.
    file.write(ZipArchive::Write(SyncEntries()));
    file.close();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run gets a new folder (out1, out2, ...) because Extract fails on a file that
        // already exists. Creating it happens while the timer is paused.
        const QString target = scratch.filePath(u"out%1"_s.arg(++run));
        QDir().mkpath(target);
        state.ResumeTiming();
        ZipArchive::Extract(archive, target);
        // Deleting the output is not timed either, and it keeps the runs from piling up about 24
        // MB each on the disk.
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(SyncEntries()));
}
BENCHMARK(BM_ZipExtractSyncFile)->Unit(benchmark::kMillisecond);

void BM_ThumbnailOfACameraPhoto(benchmark::State& state)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QLinearGradient(0, 0, 4000, 3000));
    // Ends the drawing so that the picture is complete before it is encoded.
    painter.end();
    // The JPEG is encoded once into memory, so every iteration starts from the same compressed
    // bytes and the loop times neither the encoding nor file access.
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    photo.save(&jpeg, "JPG", 90);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PictureDecoder::Thumbnail(jpeg.data(), 140));
    }
}
BENCHMARK(BM_ThumbnailOfACameraPhoto)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
