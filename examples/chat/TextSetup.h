#pragma once

#include <inmemory/Services.h>

namespace Chat {

/// Gives the text pipeline this client's markup, emoticons and chat font. Called once, before any text
/// flows, with the page's directory as the working directory.
void setUpTextPipeline(VaskelUnified::InMemory::ConfigServiceImpl& config);

}  // namespace Chat
