// HttpClient.cpp: the libcurl multi loop on the worker thread.
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <list>

namespace platform {
namespace {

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
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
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
  CURL* e = t.easy;
  for (const std::string& h : request.headers) t.headers = curl_slist_append(t.headers, h.c_str());
  // Without this libcurl holds larger bodies back for a second waiting for "100 Continue".
  t.headers = curl_slist_append(t.headers, "Expect:");
  t.requestBody = request.body;
  t.maxBodyBytes = options.maxBodyBytes;
  const curl_off_t maxBody = static_cast<curl_off_t>(options.maxBodyBytes);
  bool ok = curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receive);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, maxBody);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.trustedCertificates.empty()) {
    ok = ok &&
         curl_easy_setopt(e, CURLOPT_CAINFO, options.trustedCertificates.c_str()) == CURLE_OK &&
         curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  return ok;
}

void finish(Transfer& t, CURLcode result) {
  HttpResponse& r = t.response;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.succeeded = true;
  }
}

}  // namespace

HttpClient::HttpClient(Poster poster) : HttpClient(std::move(poster), Options{}) {}

HttpClient::HttpClient(Poster poster, Options options)
    : poster_(std::move(poster)), options_(std::move(options)) {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (initialised) multi_ = curl_multi_init();
  if (!multi_) {
    stopping_ = true;  // every post() then answers with a failure at once
    return;
  }
  worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
  shutdown();
}

void HttpClient::post(HttpRequest request, Callback done) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      pending_.push_back({std::move(request), std::move(done)});
      curl_multi_wakeup(static_cast<CURLM*>(multi_));
      return;
    }
  }
  HttpResponse failed;
  failed.error = "the HTTP client is shut down";
  poster_([done = std::move(done), failed] {
    if (done) done(failed);
  });
}

void HttpClient::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  }
  if (worker_.joinable()) worker_.join();
  // Closes the cached connections too, so no server waits on an idle keep-alive from us.
  std::lock_guard lock(mutex_);
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = nullptr;
}

void HttpClient::run() {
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
      t.easy = curl_easy_init();
      if (t.easy && configure(t, p.request, options_) &&
          curl_multi_add_handle(multi, t.easy) == CURLM_OK) {
        continue;
      }
      t.response.error = "cannot start a transfer to " + p.request.url;
      poster_([done = std::move(t.done), response = std::move(t.response)] {
        if (done) done(response);
      });
      active.pop_back();
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      CURLcode result = msg->data.result;
      curl_multi_remove_handle(multi, msg->easy_handle);
      finish(*t, result);
      poster_([done = std::move(t->done), response = std::move(t->response)] {
        if (done) done(response);
      });
      active.remove_if([t](const Transfer& x) { return &x == t; });
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (Transfer& t : active) curl_multi_remove_handle(multi, t.easy);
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
