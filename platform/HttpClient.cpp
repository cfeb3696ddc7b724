// HttpClient.cpp: the libcurl multi loop on the worker thread, libcurl loaded at the first post.
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <list>

#include "platform/SharedLibrary.h"

namespace platform {
namespace {

// The libcurl functions the client calls, looked up when the first request is posted: the
// inventory server is optional, and libcurl with its TLS, LDAP and Kerberos libraries is a
// tenth of the game's resident memory and some milliseconds of every start.
struct Curl {
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&::curl_multi_wakeup) multiWakeup = nullptr;
  decltype(&::curl_multi_add_handle) multiAdd = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemove = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_multi_poll) multiPoll = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
  std::string error;  // why libcurl cannot be used; empty when it can
};

// The process's libcurl, opened and initialised once, on whichever thread asks first.
const Curl& curl() {
  static const Curl loaded = [] {
    Curl c;
    // libcurl's soname has been 4 since 2006; the Debian package of the build ships it.
    static SharedLibrary library("libcurl.so.4");
    library.bind(c.globalInit, "curl_global_init");
    library.bind(c.multiInit, "curl_multi_init");
    library.bind(c.multiCleanup, "curl_multi_cleanup");
    library.bind(c.multiWakeup, "curl_multi_wakeup");
    library.bind(c.multiAdd, "curl_multi_add_handle");
    library.bind(c.multiRemove, "curl_multi_remove_handle");
    library.bind(c.multiPerform, "curl_multi_perform");
    library.bind(c.multiInfoRead, "curl_multi_info_read");
    library.bind(c.multiPoll, "curl_multi_poll");
    library.bind(c.easyInit, "curl_easy_init");
    library.bind(c.easyCleanup, "curl_easy_cleanup");
    library.bind(c.easySetopt, "curl_easy_setopt");
    library.bind(c.easyGetinfo, "curl_easy_getinfo");
    library.bind(c.easyStrerror, "curl_easy_strerror");
    library.bind(c.slistAppend, "curl_slist_append");
    library.bind(c.slistFreeAll, "curl_slist_free_all");
    if (!library.usable()) {
      c.error = "libcurl is not available: " + library.error();
    } else if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      c.error = "libcurl could not be initialised";
    }
    return c;
  }();
  return loaded;
}

// One request on the worker thread: the easy handle and everything it points into.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string requestBody;
  HttpClient::Callback done;
  HttpResponse response;
  size_t maxBodyBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    curl().easyCleanup(easy);
    curl().slistFreeAll(headers);
  }
};

size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->response.body.size() + n > t->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // anything short of `n` makes libcurl abort with CURLE_WRITE_ERROR
  }
  t->response.body.insert(t->response.body.end(), data, data + n);
  return n;
}

// Fills in the easy handle; false when libcurl refuses an option (then the transfer fails).
bool configure(Transfer& t, const HttpRequest& request, const HttpClient::Options& options) {
  const Curl& api = curl();
  CURL* e = t.easy;
  for (const std::string& h : request.headers) t.headers = api.slistAppend(t.headers, h.c_str());
  // Without this libcurl holds larger bodies back for a second waiting for "100 Continue".
  t.headers = api.slistAppend(t.headers, "Expect:");
  t.requestBody = request.body;
  t.maxBodyBytes = options.maxBodyBytes;
  const curl_off_t maxBody = static_cast<curl_off_t>(options.maxBodyBytes);
  bool ok = api.easySetopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
            api.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  api.easySetopt(e, CURLOPT_POST, 1L);
  api.easySetopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
  api.easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
  api.easySetopt(e, CURLOPT_HTTPHEADER, t.headers);
  api.easySetopt(e, CURLOPT_WRITEFUNCTION, receive);
  api.easySetopt(e, CURLOPT_WRITEDATA, &t);
  api.easySetopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  api.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
  api.easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  api.easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  api.easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, maxBody);
  api.easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  api.easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.trustedCertificates.empty()) {
    ok = ok && api.easySetopt(e, CURLOPT_CAINFO, options.trustedCertificates.c_str()) == CURLE_OK &&
         api.easySetopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  api.easySetopt(e, CURLOPT_PRIVATE, &t);
  return ok;
}

void finish(Transfer& t, CURLcode result) {
  HttpResponse& r = t.response;
  curl().easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    r.error = t.errorText[0] ? t.errorText : curl().easyStrerror(result);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.succeeded = true;
  }
}

}  // namespace

HttpClient::HttpClient(Poster poster) : HttpClient(std::move(poster), Options{}) {}

HttpClient::HttpClient(Poster poster, Options options)
    : poster_(std::move(poster)), options_(std::move(options)) {}

HttpClient::~HttpClient() {
  shutdown();
}

bool HttpClient::startLocked() {
  if (multi_) return true;
  if (!unavailable_.empty()) return false;
  const Curl& api = curl();
  if (!api.error.empty()) {
    unavailable_ = api.error;
    return false;
  }
  multi_ = api.multiInit();
  if (!multi_) {
    unavailable_ = "libcurl could not start a transfer loop";
    return false;
  }
  worker_ = std::thread([this] { run(); });
  return true;
}

void HttpClient::post(HttpRequest request, Callback done) {
  HttpResponse failed;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_ && startLocked()) {
      pending_.push_back({std::move(request), std::move(done)});
      curl().multiWakeup(static_cast<CURLM*>(multi_));
      return;
    }
    failed.error = stopping_ ? "the HTTP client is shut down" : unavailable_;
  }
  poster_([done = std::move(done), failed] {
    if (done) done(failed);
  });
}

void HttpClient::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (multi_) curl().multiWakeup(static_cast<CURLM*>(multi_));
  }
  if (worker_.joinable()) worker_.join();
  // Closes the cached connections too, so no server waits on an idle keep-alive from us.
  std::lock_guard lock(mutex_);
  if (multi_) curl().multiCleanup(static_cast<CURLM*>(multi_));
  multi_ = nullptr;
}

void HttpClient::run() {
  const Curl& api = curl();
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::list<Transfer> active;  // stable addresses: libcurl holds pointers into each element
  for (;;) {
    std::deque<Pending> starting;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      starting.swap(pending_);
    }
    for (Pending& p : starting) {
      Transfer& t = active.emplace_back();
      t.done = std::move(p.done);
      t.easy = api.easyInit();
      if (t.easy && configure(t, p.request, options_) && api.multiAdd(multi, t.easy) == CURLM_OK) {
        continue;
      }
      t.response.error = "cannot start a transfer to " + p.request.url;
      poster_([done = std::move(t.done), response = std::move(t.response)] {
        if (done) done(response);
      });
      active.pop_back();
    }

    int running = 0;
    api.multiPerform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = api.multiInfoRead(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      api.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      CURLcode result = msg->data.result;
      api.multiRemove(multi, msg->easy_handle);
      finish(*t, result);
      poster_([done = std::move(t->done), response = std::move(t->response)] {
        if (done) done(response);
      });
      active.remove_if([t](const Transfer& x) { return &x == t; });
    }
    api.multiPoll(multi, nullptr, 0, 1000, nullptr);
  }
  for (Transfer& t : active) api.multiRemove(multi, t.easy);
  active.clear();  // drops the callbacks of unfinished requests, as the header promises
}

namespace {

std::unique_ptr<HttpClient>& current() {
  static std::unique_ptr<HttpClient> client;
  return client;
}

}  // namespace

HttpClient* httpClient() {
  return current().get();
}

void installHttpClient(std::unique_ptr<HttpClient> client) {
  std::unique_ptr<HttpClient> old = std::move(current());
  current() = std::move(client);
  old.reset();  // shuts the old worker down after the new one is visible
}

}  // namespace platform
