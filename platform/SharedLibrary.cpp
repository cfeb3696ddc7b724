// SharedLibrary.cpp: dlopen and dlsym, with the loader's error text kept for the log.
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* fileName) {
  handle_ = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    error_ = why ? why : std::string("cannot open ") + fileName;
  }
}

void* SharedLibrary::find(const char* name) {
  if (handle_ == nullptr) return nullptr;
  ::dlerror();
  void* symbol = ::dlsym(handle_, name);
  if (symbol == nullptr && error_.empty()) error_ = std::string("no function ") + name;
  return symbol;
}

}  // namespace platform
