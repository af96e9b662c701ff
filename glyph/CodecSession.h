#pragma once
// The process-wide picture codec session. It is not running at program
// start; the first picture load or save starts it; ReleaseGDIPlus, or the
// destruction of the last image object, shuts it down. While it runs it
// holds the picture layer's table of installed encoders (PictureEncoders),
// built the first time it is asked for it (a save, or a list of the types
// that can be written), not when it starts: a run that only loads pictures
// loads no encoder. Shutting down a session that is not running does
// nothing. Used from the user-interface thread only.

#include "picture/PictureEncoders.h"

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

class CodecSession {
public:
    // What starting the session does: true when the codecs are ready.
    using StartFunction = std::function<bool()>;

    // The session of the process; its start function needs nothing and
    // succeeds.
    static CodecSession& Instance();

    // A session that starts with the given function.
    explicit CodecSession(StartFunction start);
    CodecSession(const CodecSession&) = delete;
    CodecSession& operator=(const CodecSession&) = delete;

    // Hands the session another start function, for its next starts: a
    // host whose codecs cannot be started (or a test standing in for one)
    // hands in one that fails. Returns the one it replaces.
    StartFunction ReplaceStart(StartFunction start);

    // Starts the session when it is not running. False when it cannot be
    // started; the caller's load or save then fails.
    bool EnsureStarted();
    // Shuts a running session down; does nothing otherwise.
    void Shutdown();
    bool IsRunning() const { return m_running; }

    // The installed encoders in their fixed order; empty while not running.
    const std::vector<EncoderInfo>& Encoders() const;
    // The first installed encoder claiming the path's extension
    // (PictureEncoders::Find); null when none does or while not running.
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

private:
    StartFunction m_start;
    bool m_running = false;
    std::atomic<int> m_imageObjects = 0;
    int m_starts = 0;
    int m_shutdowns = 0;
    PictureEncoders m_encoders;
};
