#pragma once
// The process-wide picture codec session. It is not running at program
// start; the first picture load or save starts it; ReleaseGDIPlus, or the
// destruction of the last image object, shuts it down. The table of
// installed encoders is built the first time a running session is asked for
// it (a save, or a list of the types that can be written), not when it
// starts: a run that only loads pictures loads no encoder. Shutting down a session that is not running does
// nothing. Used from the user-interface thread only.

#include "res/Platform.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <vector>

struct EncoderInfo {
    QByteArray format;  // the Qt writer's format name
    QString description;  // e.g. "BMP"
    QString patterns;  // file-name patterns separated by ';', e.g. "*.BMP;*.DIB;*.RLE"
};

class CodecSession {
public:
    static CodecSession& Instance();

    // Starts the session when it is not running. False when it cannot be
    // started; the caller's load or save then fails.
    bool EnsureStarted();
    // Shuts a running session down; does nothing otherwise.
    void Shutdown();
    bool IsRunning() const { return m_running; }

    // The installed encoders in their fixed order; empty while not running.
    const std::vector<EncoderInfo>& Encoders() const;
    // The first installed encoder with a pattern whose extension equals the
    // path's extension (PathFindExtension: from the file name's last dot to
    // its end), ignoring case; null when none matches or the name has no
    // extension.
    const EncoderInfo* FindEncoderForPath(const QString& path) const;

    // Image objects are counted from construction to destruction; the
    // last one to go shuts the session down. The count may change on worker
    // threads (glyph images made while a sheet's cells are read side by
    // side), as long as an image object on the session's own thread
    // outlives them.
    void AddImageObject() { ++m_imageObjects; }
    void RemoveImageObject();
    int ImageObjectCount() const { return m_imageObjects.load(); }

    // How often the session was started and shut down in this process.
    int StartCount() const { return m_starts; }
    int ShutdownCount() const { return m_shutdowns; }

    // Makes the next starts fail, as a system without codecs would.
    void SetStartFailsForTesting(bool fails) { m_startFails = fails; }

private:
    CodecSession() = default;
    void BuildEncoderTable() const;

    bool m_running = false;
    bool m_startFails = false;
    std::atomic<int> m_imageObjects = 0;
    int m_starts = 0;
    int m_shutdowns = 0;
    // Built on first use while running; cleared at shutdown.
    mutable bool m_tableBuilt = false;
    mutable std::vector<EncoderInfo> m_encoders;
};
