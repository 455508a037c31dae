/*
 * Joins fixed directives with the caller's script hashes, which are pasted in unchanged after a
 * space and so must already be quoted source expressions. With no hashes, the script rule is just
 * 'self'.
 */
#include "shell/content_security_policy.hpp"

#include "shell/schemes.hpp"

namespace qm::shell {

std::string content_security_policy(std::span<const std::string> script_hashes) {
  std::string scripts = "script-src 'self'";
  for (const auto& hash : script_hashes) scripts += " " + hash;
  const std::string files = std::string(local_file_scheme) + ":";
  return "default-src 'self'; " + scripts +
         "; style-src 'self' 'unsafe-inline' https:"
         "; img-src 'self' data: blob: https: " +
         files +
         "; font-src 'self' data: https:"
         "; connect-src 'self' https:"
         "; frame-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'";
}

}  // namespace qm::shell
