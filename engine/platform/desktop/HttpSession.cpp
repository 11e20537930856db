/*
 * Performs a blocking HTTP GET with libcurl, which is opened at run time and called through a
 * table of function pointers. Each get makes a fresh easy handle, drives it on the session's multi
 * handle until nothing is running, and turns the outcome into either an error text or a status
 * with a body. The multi handle is made by the first get that needs it and kept until the session
 * is destroyed. The body gathers in a local sink that enforces the size cap as data arrives.
 */
#include "engine/platform/desktop/HttpSession.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace rl {
namespace {

// How long one wait for socket activity lasts at most.
constexpr int kPollMillis = 200;

// libcurl, and the TLS, LDAP, SSH and Kerberos libraries it brings along, are opened by
// the first web request rather than when the game starts: most runs make none at first,
// and a headless one none at all.
struct Curl {
    // Each type comes from the curl header's own declaration, so a pointer's signature cannot
    // drift from it. A new entry also needs its `take` line in curl().
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

// The library, opened and initialised once; nullptr (with one error line) when it cannot be.
const Curl* curl() {
    // The static makes the load happen once even if threads race to it. A failure is kept as well:
    // later calls get nullptr without another try.
    static const Curl* const loaded = []() -> const Curl* {
        static Curl c;
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        bool ok = library != nullptr;
        // After the first miss `ok` stays false and later lookups are skipped, so a single missing
        // function fails the whole load.
        auto take = [&](auto& function, const char* name) {
            if (ok)
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    dlsym(library, name));
            ok = ok && function != nullptr;
        };
        take(c.global_init, "curl_global_init");
        take(c.easy_init, "curl_easy_init");
        take(c.easy_setopt, "curl_easy_setopt");
        take(c.easy_getinfo, "curl_easy_getinfo");
        take(c.easy_strerror, "curl_easy_strerror");
        take(c.easy_cleanup, "curl_easy_cleanup");
        take(c.multi_init, "curl_multi_init");
        take(c.multi_add_handle, "curl_multi_add_handle");
        take(c.multi_perform, "curl_multi_perform");
        take(c.multi_poll, "curl_multi_poll");
        take(c.multi_info_read, "curl_multi_info_read");
        take(c.multi_remove_handle, "curl_multi_remove_handle");
        take(c.multi_cleanup, "curl_multi_cleanup");
        if (!ok) {
            log::error("web: cannot open libcurl (libcurl.so.4)");
            return nullptr;
        }
        // Must run before any handle is made, and it does, since callers get the table only from
        // here.
        c.global_init(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return loaded;
}

struct Sink {
    std::string body;
    std::size_t maxBytes = 0;
    bool overflow = false;
};

// libcurl calls this for each piece of the body and takes a return value other than the byte count
// as an error. With a cap of 1000 and 900 bytes held, a piece of 200 makes 1100, so none of it is
// kept.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    sink->body.append(data, bytes);
    return bytes;
}

}  // namespace

HttpSession::HttpSession(HttpDef def) : def_(def) {}

HttpSession::~HttpSession() {
    // multi_ is set only after curl() has returned a table, so the pointer is not null here.
    if (multi_) curl()->multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpResult HttpSession::get(const std::string& url) {
    HttpResult result;
    if (!isWebAddress(url)) {
        result.error = "unsupported address: " + url;
        return result;
    }
    const Curl* lib = curl();
    if (!lib) {
        result.error = "could not start a transfer: no libcurl";
        return result;
    }
    // Kept between calls because libcurl holds its open connections in the multi handle, so a
    // later GET to the same host can reuse one.
    if (!multi_) multi_ = lib->multi_init();
    auto* multi = static_cast<CURLM*>(multi_);
    CURL* easy = lib->easy_init();
    if (!multi || !easy) {
        if (easy) lib->easy_cleanup(easy);
        result.error = "could not start a transfer";
        return result;
    }
    Sink sink;
    sink.maxBytes = def_.maxBytes;
    // libcurl writes here while the transfer runs, so the buffer, like `sink`, must outlive the
    // easy handle. Starting empty shows later whether it wrote anything.
    char details[CURL_ERROR_SIZE] = "";
    lib->easy_setopt(easy, CURLOPT_URL, url.c_str());
    lib->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore comes back as an ordinary response with its 3xx status.
    lib->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate's name match the host.
    lib->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    lib->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(def_.connectTimeout * 1000));
    lib->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(def_.totalTimeout * 1000));
    // Refuses a body at once when the server announces its size; `collect` catches one whose size
    // was not known beforehand.
    lib->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def_.maxBytes));
    lib->easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    lib->easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    lib->easy_setopt(easy, CURLOPT_ERRORBUFFER, details);
    lib->easy_setopt(easy, CURLOPT_USERAGENT, "Ridgeline");
    lib->multi_add_handle(multi, easy);

    int running = 1;
    while (running) {
        // Leaving here keeps `finished` false, since no completion message arrived, and ends as
        // "transfer failed".
        if (lib->multi_perform(multi, &running) != CURLM_OK) break;
        if (running) lib->multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
    }
    CURLcode code = CURLE_OK;
    bool finished = false;
    int left = 0;
    // Read before the handle is removed, because a message does not survive
    // curl_multi_remove_handle.
    while (CURLMsg* message = lib->multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            code = message->data.result;
            finished = true;
        }
    }
    long status = 0;
    lib->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // The easy handle has to leave the multi handle before it is destroyed.
    lib->multi_remove_handle(multi, easy);
    lib->easy_cleanup(easy);

    // The size check comes before the general one, because a refusal by `collect` reaches `code`
    // only as a write error, whose text would hide the real reason.
    if (!finished) {
        result.error = "transfer failed";
    } else if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = bodyTooLargeError(def_.maxBytes);
    } else if (code != CURLE_OK) {
        std::string text = lib->easy_strerror(code);
        if (details[0] != '\0') text += std::string(": ") + details;
        result.error = text;
    } else {
        result.status = static_cast<int>(status);
        result.body = std::move(sink.body);
    }
    return result;
}

}  // namespace rl
