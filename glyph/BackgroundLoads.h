#pragma once
// Picture files decoded into glyph loads on a thread of their own while the
// caller goes on with other work (the window starting up), one after the
// other, so that the peak is what the largest of them takes alone. Each is
// then taken into a glyph image as that image's Load would have loaded it:
// the same glyph, picture size and reason, only sooner.

#include "glyph/CImage.h"
#include "glyph/GlyphLoad.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class BackgroundLoads {
public:
    // Starts the codec session and the thread, which decodes paths in
    // their order. When the session cannot start, nothing is decoded here
    // and TakeInto loads as Load does (and fails as it fails).
    explicit BackgroundLoads(const QStringList& paths);
    // Waits for the picture being decoded; those not begun are left.
    ~BackgroundLoads();
    BackgroundLoads(const BackgroundLoads&) = delete;
    BackgroundLoads& operator=(const BackgroundLoads&) = delete;

    int Count() const { return int(m_paths.size()); }

    // Whether TakeInto(path) would return without waiting.
    bool IsDecoded(const QString& path);
    // Waits until the picture of path, one of those given, is decoded and
    // loads it into image, as image.Load(path, reason) would. Each is taken
    // once; a path not among them, or taken before, is loaded by Load.
    HRESULT TakeInto(const QString& path, CImage& image, QString* reason = nullptr);

private:
    void Run();
    // The first entry of path not taken yet; Count() when there is none.
    int Untaken(const QString& path) const;

    QStringList m_paths;
    // An image object for the thread's whole life: the codec session stays
    // up while the thread decodes, whatever other image objects come and go.
    CImage m_sessionHolder;
    std::vector<GlyphLoad> m_loads;
    std::vector<bool> m_taken;
    std::mutex m_lock;
    std::condition_variable m_decodedOne;
    int m_decoded = 0;  // pictures 0 to m_decoded - 1 are in m_loads
    bool m_stopping = false;
    std::thread m_thread;
};
