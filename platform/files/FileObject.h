// An open file behind a HANDLE: the host descriptor (whose offset is the file pointer) and
// the rights the handle was opened with, checked on every read and write.
#pragma once

#include <filesystem>

#include "platform/kernel/KernelObject.h"

namespace plat {

class FileObject : public KernelObject {
 public:
  FileObject(int fd, bool canRead, bool canWrite, std::filesystem::path host, bool deleteOnClose)
      : fd_(fd), canRead_(canRead), canWrite_(canWrite), host_(std::move(host)),
        deleteOnClose_(deleteOnClose) {}
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  int fd() const { return fd_; }
  bool canRead() const { return canRead_; }
  bool canWrite() const { return canWrite_; }
  void onHandleClosed() override;

 private:
  int fd_;
  bool canRead_;
  bool canWrite_;
  std::filesystem::path host_;
  bool deleteOnClose_;
};

}  // namespace plat
