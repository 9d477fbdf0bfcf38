// The GL_RENDERER string is the one reliable sign of a software OpenGL: SDL reports such a renderer
// as accelerated.
#include "platform/realtime/present_path.h"

#include <SDL_opengl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace demo3 {

PresentPath present_path_from_environment() {
  const char* value = SDL_getenv("DEMO3_PRESENT");
  if (value == nullptr || *value == '\0') return PresentPath::automatic;
  std::string_view name = value;
  if (name == "software") return PresentPath::software;
  if (name == "gpu") return PresentPath::gpu;
  std::fprintf(stderr, "DEMO3_PRESENT=%s is neither software nor gpu; choosing by the renderer\n", value);
  return PresentPath::automatic;
}

bool gpu_render_node_available() {
  // The kernel numbers render nodes from 128, up to 64 of them.
  for (int minor = 128; minor < 192; ++minor) {
    std::string node = "/dev/dri/renderD" + std::to_string(minor);
    if (access(node.c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

bool is_software_gl_renderer(std::string_view name) {
  for (std::string_view sign : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (name.find(sign) != std::string_view::npos) return true;
  }
  return false;
}

bool renderer_draws_in_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) return false;
  // The renderer's context is current after it was made.
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  const GLubyte* name = get_string(GL_RENDERER);
  return name != nullptr && is_software_gl_renderer(reinterpret_cast<const char*>(name));
}

}  // namespace demo3
