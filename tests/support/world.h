#pragma once
// The test fixture of the whole program: a test platform that answers dialogs
// from scripts, a fresh program folder (ZARNO_HOME) filled with the default
// files, and exactly the forms a test asks for. Everything is undone when the
// World ends, so tests in one binary never see each other's state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/forms.h"
#include "ui/testing/test_platform.h"

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Creates a form as the program does (global set, creation handler run).
  // Create forms in the program's order when one's handler uses another.
  template <class T>
  T& create() {
    T* form = CreateForm<T>();
    forms_.push_back([] { DestroyForm<T>(); });
    return *form;
  }

  // The program folder, ending with "/", and a path inside it.
  const std::string& home() const { return home_; }
  std::string path(const std::string& relative) const { return home_ + relative; }

  ui::testing::TestPlatform Platform;

private:
  std::string home_;
  std::vector<std::function<void()>> forms_;
};

// A fresh empty temporary folder, removed with the object.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // The folder, ending with "/", and a path inside it.
  const std::string& path() const { return path_; }
  std::string path(const std::string& relative) const { return path_ + relative; }

private:
  std::string path_;
};

// The default program folder in the sources (resources/home/), ending with "/".
std::string ResourceHome();

// Writes bytes to a file, creating its folders; for building fixtures.
void WriteFile(const std::string& path, const std::string& bytes);
// A path in Folder of a regular file that exists but cannot be read. Root
// reads any file whatever its mode, so for root it is the process's memory
// file, a regular file that cannot be read from its start.
std::string UnreadableFile(const TempFolder& folder);
// The file's bytes, or "<missing>".
std::string FileBytes(const std::string& path);
