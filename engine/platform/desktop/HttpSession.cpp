#include "engine/platform/desktop/HttpSession.h"

#include <curl/curl.h>

#include <charconv>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace rl {
namespace {

// How long one wait for socket activity lasts before the cancel flag is looked at again;
// curl_multi_wakeup normally ends the wait sooner.
constexpr int kPollMillis = 200;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string body;
    std::size_t maxBytes = 0;
    bool overflow = false;
};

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

std::string tooLarge(std::size_t maxBytes) {
    return "response larger than " + std::to_string(maxBytes) + " bytes";
}

void readSeconds(const Settings& settings, const char* key, float& out) {
    if (!settings.has(key)) return;
    std::string text = settings.get(key);
    std::optional<float> value = webTimeoutSeconds(text);
    if (!value) {
        log::error(std::string("settings: ") + key + " wants " + webTimeoutRangeText() +
                   ", got \"" + text + "\"; using " + std::to_string(out));
        return;
    }
    out = *value;
}

}  // namespace

std::optional<float> webTimeoutSeconds(const std::string& text) {
    constexpr float kShortest = 0.001f, kLongest = 3600;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= kShortest) ||
        !(value <= kLongest))
        return std::nullopt;
    return value;
}

const char* webTimeoutRangeText() {
    return "seconds from 0.001 to 3600";
}

HttpDef httpDefFromSettings(const Settings& settings) {
    HttpDef def;
    readSeconds(settings, "web_connect_timeout", def.connectTimeout);
    readSeconds(settings, "web_total_timeout", def.totalTimeout);
    return def;
}

HttpSession::HttpSession(HttpDef def) : def_(def) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

HttpSession::~HttpSession() {
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpSession::cancel() {
    cancelled_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpResult HttpSession::get(const std::string& url) {
    HttpResult result;
    if (!isWebAddress(url)) {
        result.error = "unsupported address: " + url;
        return result;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    CURL* easy = curl_easy_init();
    if (!multi || !easy) {
        if (easy) curl_easy_cleanup(easy);
        result.error = "could not start a transfer";
        return result;
    }
    Sink sink;
    sink.maxBytes = def_.maxBytes;
    char details[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(def_.connectTimeout * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(def_.totalTimeout * 1000));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def_.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, details);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ridgeline");
    curl_multi_add_handle(multi, easy);

    bool cancelled = false;
    int running = 1;
    while (running) {
        if (cancelled_) {
            cancelled = true;
            break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running) curl_multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
    }
    CURLcode code = CURLE_OK;
    bool finished = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            code = message->data.result;
            finished = true;
        }
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);

    if (cancelled) {
        result.error = "request cancelled";
    } else if (!finished) {
        result.error = "transfer failed";
    } else if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = tooLarge(def_.maxBytes);
    } else if (code != CURLE_OK) {
        std::string text = curl_easy_strerror(code);
        if (details[0] != '\0') text += std::string(": ") + details;
        result.error = text;
    } else {
        result.status = static_cast<int>(status);
        result.body = std::move(sink.body);
    }
    return result;
}

}  // namespace rl
