// The emulation's paper, by name.
#include "platform/paper_name.h"

#include "platform/pcl/paper.h"

namespace platform {

std::string printerPaperName() { return pcl::systemPaper().name; }

}  // namespace platform
