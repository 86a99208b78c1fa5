// The pick's pixel: after the pick pass the colour under the cursor is the
// index of the face or facet drawn there, and its depth gives the point.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "model3d/model_paint.h"

std::int32_t ModelRenderer::PickPixel(ModelArrays::PointT& Cursor) {
  Cursor = TFormaModel::NoPoint;
  const int x = Form.PickX, y = Form.PickY;
  if (!(0 < x && x < ClientSize[0] && 0 < y && y < ClientSize[1])) return 0;

  GLint viewport[4] = {};
  GLdouble modelView[16] = {}, projection[16] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // Windows count rows from the top, OpenGL from the bottom.
  const GLint row = viewport[3] - y - 1;

  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLfloat depth = 0;
  glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  GLubyte rgb[3] = {};
  glReadPixels(x, row, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  const std::int32_t index = Form.PickedIndexOf(rgb[0] + 256u * rgb[1] + 65536u * rgb[2]);

  GLdouble px = 0, py = 0, pz = 0;
  if (index != 0 && gluUnProject(x, row, depth, modelView, projection, viewport, &px, &py, &pz) == GL_TRUE &&
      std::isfinite(px) && std::isfinite(py) && std::isfinite(pz))
    Cursor = {px, py, pz};
  return index;
}
