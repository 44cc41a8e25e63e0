#include "kilngen/java_names.h"

#include "base/error.h"
#include "kilngen/output.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

std::string fold(const std::string& s) { return util::lower_ascii(s); }

constexpr std::string_view kJavaLang[] = {"Appendable",
                                          "ArithmeticException",
                                          "ArrayIndexOutOfBoundsException",
                                          "ArrayStoreException",
                                          "AssertionError",
                                          "AutoCloseable",
                                          "Boolean",
                                          "BootstrapMethodError",
                                          "Byte",
                                          "Character",
                                          "CharSequence",
                                          "Class",
                                          "ClassCastException",
                                          "ClassCircularityError",
                                          "ClassFormatError",
                                          "ClassLoader",
                                          "ClassNotFoundException",
                                          "ClassValue",
                                          "Cloneable",
                                          "CloneNotSupportedException",
                                          "Comparable",
                                          "Deprecated",
                                          "Double",
                                          "Enum",
                                          "EnumConstantNotPresentException",
                                          "Error",
                                          "Exception",
                                          "ExceptionInInitializerError",
                                          "Float",
                                          "FunctionalInterface",
                                          "IllegalAccessError",
                                          "IllegalAccessException",
                                          "IllegalArgumentException",
                                          "IllegalCallerException",
                                          "IllegalMonitorStateException",
                                          "IllegalStateException",
                                          "IllegalThreadStateException",
                                          "IncompatibleClassChangeError",
                                          "IndexOutOfBoundsException",
                                          "InheritableThreadLocal",
                                          "InstantiationError",
                                          "InstantiationException",
                                          "Integer",
                                          "InternalError",
                                          "InterruptedException",
                                          "Iterable",
                                          "LayerInstantiationException",
                                          "LinkageError",
                                          "Long",
                                          "Math",
                                          "Module",
                                          "ModuleLayer",
                                          "NegativeArraySizeException",
                                          "NoClassDefFoundError",
                                          "NoSuchFieldError",
                                          "NoSuchFieldException",
                                          "NoSuchMethodError",
                                          "NoSuchMethodException",
                                          "NullPointerException",
                                          "Number",
                                          "NumberFormatException",
                                          "Object",
                                          "OutOfMemoryError",
                                          "Override",
                                          "Package",
                                          "Process",
                                          "ProcessBuilder",
                                          "ProcessHandle",
                                          "Readable",
                                          "Record",
                                          "ReflectiveOperationException",
                                          "Runnable",
                                          "Runtime",
                                          "RuntimeException",
                                          "RuntimePermission",
                                          "SafeVarargs",
                                          "SecurityException",
                                          "SecurityManager",
                                          "Short",
                                          "StackOverflowError",
                                          "StackTraceElement",
                                          "StackWalker",
                                          "StrictMath",
                                          "String",
                                          "StringBuffer",
                                          "StringBuilder",
                                          "StringIndexOutOfBoundsException",
                                          "SuppressWarnings",
                                          "System",
                                          "Thread",
                                          "ThreadDeath",
                                          "ThreadGroup",
                                          "ThreadLocal",
                                          "Throwable",
                                          "TypeNotPresentException",
                                          "UnknownError",
                                          "UnsatisfiedLinkError",
                                          "UnsupportedClassVersionError",
                                          "UnsupportedOperationException",
                                          "VerifyError",
                                          "VirtualMachineError",
                                          "Void"};

}  // namespace

bool java_lang_type(std::string_view name) {
  for (auto n : kJavaLang)
    if (n == name) return true;
  return false;
}

void JavaNames::claim(std::map<std::string, std::string>& taken, const std::string& key, const std::string& name,
                      const std::string& scope, const std::string& owner) {
  auto [it, fresh] = taken.emplace(key, owner);
  if (fresh) return;
  const std::string& first = it->second;
  if (first == kGenerated && owner == kGenerated) return;  // the generator's own names are given once
  const bool generated = first == kGenerated || owner == kGenerated;
  const std::string& user = owner == kGenerated ? first : owner;
  throw AppError::other("Failed to generate: " + owner + " and " + first + " would both be named " + name + " in " + scope +
                        "; give " + (generated ? user : std::string("one of them")) + " another name");
}

void JavaNames::field(const std::string& scope, const std::string& name, const std::string& owner) {
  claim(fields_[scope], name, name, scope, owner);
}

void JavaNames::type(const std::string& name, const std::string& owner) {
  if (java_lang_type(name))
    throw AppError::other("Failed to generate: " + owner + " would be named " + name + " like Java's own java.lang." + name +
                          ", which the mod's code then could not reach; give it another name");
  const size_t file = outer_.size() + 1 + name.size() + std::string_view("$1.class").size();
  if (file > kMaxFileName)
    throw AppError::other("Failed to generate: " + owner + " would get a class name of " + std::to_string(name.size()) +
                          " characters ('" + name.substr(0, 40) + "...'), too long for its class file (at most " +
                          std::to_string(kMaxFileName) + " bytes); give it a shorter name");
  claim(types_, fold(name), name, "the mod's package", owner);
}

}  // namespace quor::kilngen
