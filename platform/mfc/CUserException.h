// Thrown by CDataExchange::Fail after the user has been told what is wrong; UpdateData catches
// it, so it never leaves the framework.
#pragma once

class CUserException {};
