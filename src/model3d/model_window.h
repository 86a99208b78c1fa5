#pragma once
#include <QMainWindow>
#include <memory>

#include "ui/qt/form_window.h"

class TFormaModel;
class ModelGlView;
class QOpenGLWidget;
class QWidget;

class TFormaModelWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaModelWindow(TFormaModel& form, QWidget* parent = nullptr);
  ~TFormaModelWindow() override;

  void refresh() override;
  // The 3D view; nullptr when no OpenGL context could be made (the window
  // then shows why instead).
  QOpenGLWidget* View() const;
  // Why there is no view ("" when there is one).
  const QString& NoViewReason() const { return NoViewReason_; }

private:
  TFormaModel& Form;
  ModelGlView* View_ = nullptr;
  QString NoViewReason_;
};
