#include "core/forms.h"

#include <cstdio>
#include <cstdlib>

FormRef<TForma> Forma{"Forma"};
FormRef<TFormaDaten> FormaDaten{"FormaDaten"};
FormRef<TFormaStart> FormaStart{"FormaStart"};
FormRef<TFormaViewer> FormaViewer{"FormaViewer"};
FormRef<TFormaGeom> FormaGeom{"FormaGeom"};
FormRef<TFormaSyntax> FormaSyntax{"FormaSyntax"};
FormRef<TFormaEditor> FormaEditor{"FormaEditor"};
FormRef<TFormaInfo> FormaInfo{"FormaInfo"};
FormRef<TFormaInput> FormaInput{"FormaInput"};
FormRef<TFormaMemo> FormaMemo{"FormaMemo"};
FormRef<TFormaInsel> FormaInsel{"FormaInsel"};
FormRef<TFormaTurn> FormaTurn{"FormaTurn"};
FormRef<TFormaManager> FormaManager{"FormaManager"};
FormRef<TFormaDxf> FormaDxf{"FormaDxf"};
FormRef<TFormaSketch> FormaSketch{"FormaSketch"};
FormRef<TFormaStringGrid> FormaStringGrid{"FormaStringGrid"};
FormRef<TFormaProjectSettings> FormaProjectSettings{"FormaProjectSettings"};
FormRef<TFormaStep> FormaStep{"FormaStep"};
FormRef<TFormaModel> FormaModel{"FormaModel"};
FormRef<TFormaSettings> FormaSettings{"FormaSettings"};

template <>
FormRef<TForma>& FormGlobal<TForma>() {
  return Forma;
}
template <>
FormRef<TFormaDaten>& FormGlobal<TFormaDaten>() {
  return FormaDaten;
}
template <>
FormRef<TFormaStart>& FormGlobal<TFormaStart>() {
  return FormaStart;
}
template <>
FormRef<TFormaViewer>& FormGlobal<TFormaViewer>() {
  return FormaViewer;
}
template <>
FormRef<TFormaGeom>& FormGlobal<TFormaGeom>() {
  return FormaGeom;
}
template <>
FormRef<TFormaSyntax>& FormGlobal<TFormaSyntax>() {
  return FormaSyntax;
}
template <>
FormRef<TFormaEditor>& FormGlobal<TFormaEditor>() {
  return FormaEditor;
}
template <>
FormRef<TFormaInfo>& FormGlobal<TFormaInfo>() {
  return FormaInfo;
}
template <>
FormRef<TFormaInput>& FormGlobal<TFormaInput>() {
  return FormaInput;
}
template <>
FormRef<TFormaMemo>& FormGlobal<TFormaMemo>() {
  return FormaMemo;
}
template <>
FormRef<TFormaInsel>& FormGlobal<TFormaInsel>() {
  return FormaInsel;
}
template <>
FormRef<TFormaTurn>& FormGlobal<TFormaTurn>() {
  return FormaTurn;
}
template <>
FormRef<TFormaManager>& FormGlobal<TFormaManager>() {
  return FormaManager;
}
template <>
FormRef<TFormaDxf>& FormGlobal<TFormaDxf>() {
  return FormaDxf;
}
template <>
FormRef<TFormaSketch>& FormGlobal<TFormaSketch>() {
  return FormaSketch;
}
template <>
FormRef<TFormaStringGrid>& FormGlobal<TFormaStringGrid>() {
  return FormaStringGrid;
}
template <>
FormRef<TFormaProjectSettings>& FormGlobal<TFormaProjectSettings>() {
  return FormaProjectSettings;
}
template <>
FormRef<TFormaStep>& FormGlobal<TFormaStep>() {
  return FormaStep;
}
template <>
FormRef<TFormaModel>& FormGlobal<TFormaModel>() {
  return FormaModel;
}
template <>
FormRef<TFormaSettings>& FormGlobal<TFormaSettings>() {
  return FormaSettings;
}

AppState Application;

void FormUsedBeforeCreation(const char* name) {
  std::fprintf(stderr, "zarno: the form %s is used before it was created\n", name);
  std::abort();
}

void ResetGlobals() {
  Forma = nullptr;
  FormaDaten = nullptr;
  FormaStart = nullptr;
  FormaViewer = nullptr;
  FormaGeom = nullptr;
  FormaSyntax = nullptr;
  FormaEditor = nullptr;
  FormaInfo = nullptr;
  FormaInput = nullptr;
  FormaMemo = nullptr;
  FormaInsel = nullptr;
  FormaTurn = nullptr;
  FormaManager = nullptr;
  FormaDxf = nullptr;
  FormaSketch = nullptr;
  FormaStringGrid = nullptr;
  FormaProjectSettings = nullptr;
  FormaStep = nullptr;
  FormaModel = nullptr;
  FormaSettings = nullptr;
  Application.Forms.clear();
  Application.Title = "Zarno";
  Application.HintText.clear();
  Application.BusyFlag = 0;
  Application.Terminated = false;
}
