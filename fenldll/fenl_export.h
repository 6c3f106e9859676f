#pragma once

// Marks what the shared library FENLDLL exports. Everything else in it stays hidden.
#if defined(_WIN32)
#  if defined(FENL_BUILDING_LIBRARY)
#    define FENL_EXPORT __declspec(dllexport)
#  else
#    define FENL_EXPORT __declspec(dllimport)
#  endif
#else
#  define FENL_EXPORT __attribute__((visibility("default")))
#endif
