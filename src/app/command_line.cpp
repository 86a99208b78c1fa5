/*
 * Turns the arguments after the program name into a StartRequest, or into a one-line error that
 * names the first argument it cannot take. It recognises help, one window named to run alone with
 * an optional file, and the toolkit's own options, which are skipped together with any value they
 * take. A named file is checked only after every argument has been read, and not at all when help
 * was asked. The check covers whether the file exists, is a regular file and can be read.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// The toolkit's options that take a value, and those that take none.
constexpr std::array<std::string_view, 12> kToolkitWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",       "-display",       "-geometry",
    "-style",    "-stylesheet",         "-session",       "-qwindowgeometry", "-qwindowtitle", "-qwindowicon"};
constexpr std::array<std::string_view, 5> kToolkitAlone = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

// A linear search: the lists are short and fixed.
template <std::size_t N>
bool Among(const std::array<std::string_view, N>& list, std::string_view option) {
  return std::find(list.begin(), list.end(), option) != list.end();
}

// Empty when the file can be opened for reading, else what stands in the way.
std::string FileProblem(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file passes as that file.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  // Tried, not judged by the mode bits: the superuser passes those.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  char byte;
  // A one-byte read catches files that open but cannot be read; an empty file reads 0 bytes and
  // still counts as readable.
  const bool readable = fd >= 0 && read(fd, &byte, 1) >= 0;
  // errno is taken before close, which may change it.
  const int error = errno;
  if (fd >= 0) close(fd);
  if (!readable) return "cannot be read (" + std::string(std::strerror(error)) + ")";
  return {};
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& Args) {
  CommandLine result;
  StartRequest& request = result.Request;
  // Returns a copy of the result with the error set; the request fields filled so far travel with
  // it but callers look at Error first.
  auto fail = [&result](std::string text) {
    result.Error = "zarno: " + std::move(text);
    return result;
  };
  // Any second --dxf or --model is refused, even the same option twice.
  bool windowNamed = false;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    if (arg == "--help" || arg == "-h") {
      request.Help = true;
    } else if (arg == "--dxf" || arg == "--model") {
      if (windowNamed) return fail("--dxf and --model cannot be given together; start one window at a time");
      windowNamed = true;
      request.Alone = arg == "--dxf" ? StartRequest::Window::Dxf : StartRequest::Window::Model;
      // The file is optional: the next argument is one unless it is an
      // option.
      if (i + 1 < Args.size() && !Args[i + 1].starts_with("-")) request.File = Args[++i];
    } else if (Among(kToolkitWithValue, arg)) {
      // Skips the option's value; when the option is the last argument, i passes the end and the
      // loop stops.
      ++i;
    } else if (Among(kToolkitAlone, arg)) {
    } else if (arg.starts_with("-")) {
      // A lone "-" also lands here and is refused.
      return fail("unknown option " + arg + " (zarno --help lists the options)");
    } else {
      return fail("unexpected argument " + arg + " (a file is opened with --dxf FILE or --model FILE)");
    }
  }
  // Help skips the file check, but an argument error met earlier in the loop has already been
  // returned, even with --help.
  if (request.Help) return result;
  if (!request.File.empty())
    if (const std::string problem = FileProblem(request.File); !problem.empty())
      return fail(request.File + ": " + problem);
  return result;
}

std::string UsageText() {
  return "Usage: zarno [--dxf [FILE] | --model [FILE]]\n"
         "\n"
         "  (no option)     the main window\n"
         "  --dxf [FILE]    the DXF window alone, opening the DXF drawing FILE\n"
         "  --model [FILE]  the model window alone, opening the STL or STEP model FILE\n"
         "  --help          this list\n"
         "\n"
         "Closing the window alone ends the program as closing the main window does.\n";
}
