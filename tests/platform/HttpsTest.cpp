// HttpsTest.cpp: certificate and host-name verification against a TLS server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <optional>

#include "platform/HttpClient.h"
#include "tests/platform/GameQueue.h"
#include "tests/platform/TempDir.h"

// Creates short-lived certificates with the openssl command, serves TLS with them on loopback and
// checks which ones HttpClient accepts. Each test makes a certificate in dir_ and hands it to
// postOverTls, which runs the server on a second thread, sends one post and returns the answer.
// The tests differ in the name inside the certificate and in what the client is told to trust.
extern char** environ;

namespace platform {
namespace {

using namespace std::chrono_literals;

// Runs a program with an argument vector and waits for it; true when it exits with 0.
bool run(std::vector<std::string> args) {
  // The pointers refer to the strings in args, which outlive the call, and the closing null marks
  // the end of the vector for the spawned program.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // WEXITSTATUS means something only after a normal exit, so a child ended by a signal counts as a
  // failure.
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A self-signed certificate (which is its own authority) for the given subjectAltName.
struct Certificate {
  std::filesystem::path cert;
  std::filesystem::path key;
};

Certificate makeCertificate(const std::filesystem::path& dir, const std::string& name,
                            const std::string& altName) {
  // The subject is only the file's base name. The host the certificate is valid for comes from
  // altName, and -nodes leaves the key unencrypted, so the server can load it without a
  // passphrase.
  Certificate c{dir / (name + ".crt"), dir / (name + ".key")};
  bool made =
      run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
           "-nodes", "-days", "2", "-subj", "/CN=" + name, "-addext", "subjectAltName=" + altName,
           "-keyout", c.key.string(), "-out", c.cert.string()});
  EXPECT_TRUE(made) << "openssl (a dependency of ca-certificates) could not make a certificate";
  return c;
}

class HttpsTest : public ::testing::Test {
 protected:
  // Serves one TLS server with `cert` and posts one request to it.
  HttpResponse postOverTls(const Certificate& cert, const std::string& trusted) {
    httplib::SSLServer server(cert.cert.c_str(), cert.key.c_str());
    EXPECT_TRUE(server.is_valid());
    server.Post("/inapp", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("secure " + req.body, "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    HttpClient::Options options;
    options.connectTimeout = 2s;
    options.totalTimeout = 5s;
    options.trustedCertificates = trusted;
    HttpClient client(queue_.poster(), options);
    std::optional<HttpResponse> answer;
    client.post({"https://127.0.0.1:" + std::to_string(port) + "/inapp", "hello", {}},
                [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(queue_.runUntil([&] { return answer.has_value(); }));
    // The client finishes first, then stop() makes listen_after_bind return. The join must come
    // before the return, because the thread uses the local server by reference.
    client.shutdown();
    server.stop();
    serving.join();
    return answer.value_or(HttpResponse{});
  }

  testing::TempDir dir_;
  testing::GameQueue queue_;
};

TEST_F(HttpsTest, TrustedCertificateForTheHostWorks) {
  Certificate good = makeCertificate(dir_.path(), "good", "IP:127.0.0.1");
  HttpResponse r = postOverTls(good, good.cert.string());
  EXPECT_TRUE(r.succeeded) << r.error;
  EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "secure hello");
}

TEST_F(HttpsTest, CertificateTheSystemDoesNotTrustFails) {
  Certificate good = makeCertificate(dir_.path(), "good", "IP:127.0.0.1");
  HttpResponse r = postOverTls(good, "");
  EXPECT_FALSE(r.succeeded);
  // Status 0 and no body show that the connection was given up before any HTTP answer was taken.
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.body.empty());
  EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpsTest, TrustedCertificateForAnotherHostFails) {
  // This certificate is passed as trusted, so what remains to fail is the name: it covers
  // other.example.org, while the URL asks for 127.0.0.1.
  Certificate other = makeCertificate(dir_.path(), "other", "DNS:other.example.org");
  HttpResponse r = postOverTls(other, other.cert.string());
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("127.0.0.1"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace platform
