#pragma once
// Blocking HTTP GETs on libcurl, made by the fetch helper (FetchMain.cpp) for the game. TLS peers
// and host names are always verified, redirects are never followed, and a body larger than the cap
// ends the transfer. The game cancels a request by ending its helper.
#include <string>

#include "engine/platform/desktop/WebRequest.h"

namespace rl {

class HttpSession {
  public:
    explicit HttpSession(HttpDef def = {});
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // GET of an http or https address. Any HTTP status counts as a response; the caller
    // decides what a status means. One transfer at a time (the worker's thread).
    HttpResult get(const std::string& url);

  private:
    HttpDef def_;
    void* multi_ = nullptr;  // CURLM*, made by the first request
};

}  // namespace rl
