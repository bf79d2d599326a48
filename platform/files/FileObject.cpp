/*
 * Closes a valid descriptor with the object, and tries once to remove a delete-on-close file when
 * onHandleClosed runs.
 */
#include "platform/files/FileObject.h"

#include <unistd.h>

#include <system_error>

namespace plat {

FileObject::~FileObject() {
  if (fd_ >= 0) ::close(fd_);
}

void FileObject::onHandleClosed() {
  if (deleteOnClose_) {
    std::error_code ec;
    std::filesystem::remove(host_, ec);
    deleteOnClose_ = false;
  }
}

}  // namespace plat
