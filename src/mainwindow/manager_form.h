#pragma once
#include "core/folders.h"
#include "ui/form.h"

// The file manager window.
class TFormaManager : public ui::Form {
public:
  TFormaManager() : ui::Form("TFormaManager") {}

  void HandleFormCommand(int code) override;

  // The recursive file search of the program's folder services.
  static bool FindFilesRecursive(const std::string& Folder, const std::string& Extension,
                                 std::vector<std::string>& List) {
    return FolderServices::FindFilesRecursive(Folder, Extension, List);
  }
};
