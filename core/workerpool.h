#pragma once

#include <QtGlobal>

#include <functional>

namespace vellora {

// Spreads the independent pieces of one job (a key derivation per stored value, a parsed line per
// record) over the cores of the machine. The calling thread works along and only takes pieces as
// it gets to them, so a job finishes even when every thread of the shared pool is busy elsewhere;
// results keep their places, so the caller applies them in order afterwards.
class WorkerPool
{
public:
    // The threads one job uses at most, the caller's included: the number of cores unless set.
    static int ThreadCount();
    // Zero or less restores the default.
    static void SetThreadCount(int count);

    // Calls work(i) once for each i in [0, count). The first error thrown stops the handing out of
    // further pieces and reaches the caller once every piece begun has ended.
    template <class Work>
    static void For(qsizetype count, Work&& work)
    {
        Run(count, [&work](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                work(i);
            }
        });
    }

private:
    static void Run(qsizetype count, const std::function<void(qsizetype, qsizetype)>& work);
};

} // namespace vellora
