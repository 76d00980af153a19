#include "platform/speech/SpeechDispatcherSpeech.h"

#include "engine/Log.h"
#include "engine/NumberFormat.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <libspeechd.h>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

struct SpeechDispatcherSpeech::Connection {
    SPDConnection* spd;
};

namespace {

// The daemon's callbacks carry no user pointer and arrive on libspeechd's own thread, so the
// ids live here; only one connection is open at a time.
std::atomic<long long> g_LastSaid{-1};
std::atomic<long long> g_LastEnded{-1};
std::atomic<bool> g_Connected{false};
std::atomic<bool> g_SpawnTried{false};

void OnMessageDone(std::size_t messageId, std::size_t, SPDNotificationType)
{
    const auto id = static_cast<long long>(messageId);
    long long ended = g_LastEnded.load();
    while (id > ended && !g_LastEnded.compare_exchange_weak(ended, id)) {
    }
}

// One connection attempt on a thread of its own, so that a daemon that hangs cannot hold up
// the start; an abandoned attempt closes what it gets.
struct Attempt {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    SPDConnection* connection = nullptr;
    std::string error;
};

// False when the daemon's address is a unix socket that is not there: nothing could answer,
// and the library's failing connect leaks its error text.
bool DaemonSocketMayExist()
{
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    // The library hands out its texts from malloc.
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    std::free(error);
    if (!address) {
        return false;
    }
    bool mayExist = true;
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name) {
        std::error_code ignored;
        mayExist = std::filesystem::exists(address->unix_socket_name, ignored);
    }
    SPDConnectionAddress__free(address);
    return mayExist;
}

} // namespace

std::unique_ptr<SpeechDispatcherSpeech>
SpeechDispatcherSpeech::Connect(std::chrono::milliseconds timeout, bool autospawn)
{
    if (g_Connected.load()) {
        engine::log::Warning("[Accessibility] speech-dispatcher is already connected");
        return nullptr;
    }
    const bool spawn = autospawn && !g_SpawnTried.exchange(true);
    if (!spawn && !DaemonSocketMayExist()) {
        engine::log::Debug("Accessibility", "[Accessibility] No speech-dispatcher socket");
        return nullptr;
    }
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, spawn] {
        char* error = nullptr;
        SPDConnection* connection = spd_open2("hollowmere", "screen-reader", nullptr,
                                              SPD_MODE_THREADED, nullptr, spawn ? 1 : 0, &error);
        std::lock_guard lock(attempt->mutex);
        if (error) {
            attempt->error = error;
            // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
            std::free(error);
        }
        if (attempt->abandoned) {
            if (connection) {
                spd_close(connection);
            }
            return;
        }
        attempt->connection = connection;
        attempt->finished = true;
        attempt->done.notify_all();
    }).detach();

    std::unique_lock lock(attempt->mutex);
    if (!attempt->done.wait_for(lock, timeout, [&] { return attempt->finished; })) {
        attempt->abandoned = true;
        engine::log::Debug("Accessibility",
                           "[Accessibility] speech-dispatcher did not answer in time");
        return nullptr;
    }
    if (!attempt->connection) {
        engine::log::Debug("Accessibility", "[Accessibility] No speech-dispatcher: {}",
                           attempt->error.empty() ? "no answer" : attempt->error);
        return nullptr;
    }
    return std::unique_ptr<SpeechDispatcherSpeech>(
        new SpeechDispatcherSpeech(std::make_unique<Connection>(Connection{attempt->connection})));
}

SpeechDispatcherSpeech::SpeechDispatcherSpeech(std::unique_ptr<Connection> connection)
    : m_Connection(std::move(connection))
{
    g_Connected = true;
    g_LastSaid = -1;
    g_LastEnded = -1;
    m_Connection->spd->callback_end = &OnMessageDone;
    m_Connection->spd->callback_cancel = &OnMessageDone;
    spd_set_notification_on(m_Connection->spd, SPD_END);
    spd_set_notification_on(m_Connection->spd, SPD_CANCEL);
}

SpeechDispatcherSpeech::~SpeechDispatcherSpeech()
{
    spd_cancel(m_Connection->spd);
    spd_close(m_Connection->spd);
    g_Connected = false;
}

void SpeechDispatcherSpeech::Say(std::string_view text, bool interrupt)
{
    if (interrupt) {
        spd_cancel(m_Connection->spd);
    }
    if (text.empty()) {
        return;
    }
    const std::string terminated(text);
    const int id = spd_say(m_Connection->spd, SPD_TEXT, terminated.c_str());
    if (id < 0) {
        engine::log::Warning("[Accessibility] speech-dispatcher refused \"{}\"", text);
        return;
    }
    g_LastSaid = id;
    // About twelve characters a second at the slowest rate a user is likely to pick.
    m_Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3) +
                 std::chrono::milliseconds(80 * static_cast<long long>(text.size()));
}

void SpeechDispatcherSpeech::Stop()
{
    spd_cancel(m_Connection->spd);
    g_LastEnded = g_LastSaid.load();
}

bool SpeechDispatcherSpeech::IsSpeaking() const
{
    return g_LastEnded.load() < g_LastSaid.load() && std::chrono::steady_clock::now() < m_Deadline;
}

void SpeechDispatcherSpeech::SetLanguage(std::string_view language)
{
    const std::string code(engine::LanguageCode(language));
    if (!code.empty()) {
        spd_set_language(m_Connection->spd, code.c_str());
    }
}

} // namespace platform
