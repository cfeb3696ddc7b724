// Host.cpp: the process-wide host, a NullHost until one is installed.
#include "platform/Host.h"

namespace platform {
namespace {

std::unique_ptr<Host>& current() {
  static std::unique_ptr<Host> installed = makeNullHost();
  return installed;
}

}  // namespace

Host& host() {
  return *current();
}

void installHost(std::unique_ptr<Host> newHost) {
  current() = newHost ? std::move(newHost) : makeNullHost();
}

std::unique_ptr<Host> makeNullHost() {
  return std::make_unique<NullHost>();
}

}  // namespace platform
