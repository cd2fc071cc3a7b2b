// The one place where the programs touch whole host files: writing all of a buffer, reading
// a file whole, forcing a file or a directory to disk, creating a file at a fixed name,
// replacing a file by one written beside it, and the durable renames, cuts and removals the
// list's crash safety builds on.
//
// Two families of results: the low-level steps (writeAll, readWholeHostFile, syncHostFd,
// syncHostDirectory, createFreshHostFile, replaceBeside) return 0 or an errno value, for the
// callers that say the system's reason; the list-file steps (renameHostFile,
// truncateHostFile, removeHostFile) return 0 or a DOS error number and ask the write-fault
// seam first, like every other write of the file layer.
//
// Fixed names beside a list or a form (a journal, a ".new" file, a recovery file) are where a
// planted symbolic link would lead a write elsewhere: createFreshHostFile removes what is at
// the name (unlink removes a link, never its target) and creates the file with
// O_CREAT|O_EXCL|O_NOFOLLOW, so the file written is always a new one in that folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Every byte written, through EINTR and short writes; a write that takes nothing is ENOSPC.
// Safe in a signal handler.
int writeAll(int fd, const void* data, std::size_t size);
inline int writeAll(int fd, std::string_view bytes) {
  return writeAll(fd, bytes.data(), bytes.size());
}

// A regular file opened to be read as readWholeHostFile opens it: the descriptor in fd and the
// file's length in length, or errno (EINVAL, EISDIR, EFBIG as below) with fd -1.
int openHostFileToRead(const std::string& path, std::uint64_t limit, int& fd,
                       std::uint64_t& length);
// A regular file read whole: opened without waiting (O_NONBLOCK, so a FIFO or a device never
// holds the caller) and checked to be a regular file (EINVAL otherwise, EISDIR for a
// directory); a file longer than limit is EFBIG and nothing is read.
int readWholeHostFile(const std::string& path, std::size_t limit, std::string& bytes);
// The words for a readWholeHostFile failure: "is a directory", "not a regular file", "longer
// than N bytes", else the system's.
std::string readFailureText(int err, std::size_t limit);

// fsync of an open file; a file system that cannot (EINVAL, EROFS) counts as done.
int syncHostFd(int fd);
// fsync of a directory, so that a creation, rename or removal in it is on disk. Some file
// systems refuse it and keep their directories safe anyway: those count as done.
int syncHostDirectory(const std::string& dir);
// syncHostDirectory of the directory that holds path.
int syncDirectoryOf(const std::string& path);

// Removes what is at path (a file or a link, never following it; a missing one is no error)
// and creates a new empty file there for writing, O_CREAT|O_EXCL|O_NOFOLLOW. fd receives the
// descriptor. Safe in a signal handler (no allocation).
int createFreshHostFile(const char* path, int& fd, mode_t mode = 0666);
inline int createFreshHostFile(const std::string& path, int& fd, mode_t mode = 0666) {
  return createFreshHostFile(path.c_str(), fd, mode);
}

// The whole file at path written fresh (createFreshHostFile), forced to disk and closed.
int writeFreshHostFile(const std::string& path, std::string_view bytes);

// path replaced by bytes: written to temporary (createFreshHostFile), forced to disk, renamed
// over path, the directory forced to disk. On failure the temporary is removed and path is
// as it was. A link at path is replaced by the file, not written through.
int replaceBeside(const std::string& path, const std::string& temporary, std::string_view bytes);

// rename(from, to), or an errno value; the directory is not synced (the caller does, once
// for all its renames).
int moveHostFile(const std::string& from, const std::string& to);
// unlink(path), never following a link; a missing file is no error; errno otherwise. The
// directory is not synced.
int unlinkHostFile(const std::string& path);

// rename(from, to) and the directory synced: to is either the old file or the new one.
int renameHostFile(const std::string& from, const std::string& to);
// The file cut back to length bytes, and synced.
int truncateHostFile(const std::string& path, std::uint64_t length);
// The file removed (a missing one is no error) and the directory synced.
int removeHostFile(const std::string& path);
// The directory part of a host path ("." for a bare name).
std::string hostDirectoryOf(const std::string& path);
// The name part of a host path: what follows its last "/" (all of a bare name).
std::string hostNameOf(const std::string& path);
// The file a path names once its symbolic links are followed (the path itself when it names
// no link, or a link that leads nowhere): where the files that go beside it belong.
std::string linkTargetOf(const std::string& path);

}  // namespace platform
